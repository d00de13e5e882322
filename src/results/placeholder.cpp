// Placeholder so the library has a source until its parts are added.

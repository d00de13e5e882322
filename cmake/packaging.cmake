# The Debian package (`make package`): the door, its tools, the installation
# files, the manual pages and the README. Its dependencies are worked out by
# dpkg-shlibdeps from the programs themselves (libc and the C++ run-time).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "vorlan")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multi-player hangman door for bulletin-board systems")
set(CPACK_PACKAGE_DESCRIPTION
    "VORLAN is a hangman game that a bulletin-board system runs as a door for one\n caller at a time. Callers play one another across calls through shared data\n files, play the computer and read the bulletins; several nodes share the files\n through byte-range locks.")
set(CPACK_PACKAGE_CONTACT "VORLAN maintainers <vorlan@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The league travels on the board's FTN mailer; a board without a league needs none.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "binkd")
include(CPack)

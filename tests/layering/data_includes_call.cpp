// Must not build: the data layer including the call's state, a layer above it.
// The layering test builds it and expects the compiler to find no such header.
#include "call/call_state.h"

// the loader tests' fixture, compiled into this program as well
#include "veldorin/loader/loadertest.cc"

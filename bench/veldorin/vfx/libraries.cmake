# the foundation server on a small data tree, as the framework tests make it
set(OSTREL_LINK testsupport_veldorin)

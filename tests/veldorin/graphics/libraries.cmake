# the foundation server on a data tree, the shared test render path
set(OSTREL_LINK testsupport_veldorin)

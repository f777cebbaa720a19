# the input fixture of the framework tests
set(OSTREL_LINK testsupport_veldorin)

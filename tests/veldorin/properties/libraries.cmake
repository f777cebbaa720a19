# the shared world set-up and its fixtures
set(OSTREL_LINK testsupport_veldorin)

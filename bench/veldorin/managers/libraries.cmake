# the shared world set-up
set(OSTREL_LINK testsupport_veldorin)

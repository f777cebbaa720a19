# the shared world set-up and data tree
set(OSTREL_LINK testsupport_veldorin)

# the framework's subsystems on a data tree, the input fixture's raw events
set(OSTREL_LINK testsupport_veldorin)

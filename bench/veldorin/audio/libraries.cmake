# the framework's test world on the engine world
set(OSTREL_LINK testsupport_veldorin)

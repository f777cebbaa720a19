# the game library and its fight world over the framework's test world
set(OSTREL_LINK ky testsupport_ky testsupport_veldorin)

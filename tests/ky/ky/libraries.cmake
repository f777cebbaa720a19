# the game library over the framework's test world
set(OSTREL_LINK ky testsupport_veldorin)

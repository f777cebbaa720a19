# the framework's test world on a foundation server, the gfx double
set(OSTREL_LINK testsupport_veldorin)

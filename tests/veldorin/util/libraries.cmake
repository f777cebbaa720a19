# the standard properties' world (support/veldorin/propertytest.h)
set(OSTREL_LINK testsupport_veldorin)

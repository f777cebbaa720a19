# the framework's test world and the engine's wave bytes
set(OSTREL_LINK testsupport_veldorin)

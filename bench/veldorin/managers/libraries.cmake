# the shared world set-up; libuuid for the raw GUIDs beside the factory
set(OSTREL_LINK testsupport_veldorin PkgConfig::UUID)

# the engine test world with GL in the device table, and the test home for
# the capture folders
set(OSTREL_LINK ostrel2 testsupport_ostrel2 platform_gfx_gl_device)

# the tests start the engine world and draw shadows on both device back ends
set(OSTREL_LINK testsupport_ostrel2 platform_gfx_gl_device)

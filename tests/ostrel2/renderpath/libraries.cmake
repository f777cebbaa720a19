# the tests start the engine world; one draws a frame on the GL device
set(OSTREL_LINK testsupport_ostrel2 platform_gfx_gl_device)

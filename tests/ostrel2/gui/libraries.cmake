# the tests start the engine world; one draws the widgets on the GL device
set(OSTREL_LINK testsupport_ostrel2 platform_gfx_gl_device)

# the render path test draws the game data on the GL device
set(OSTREL_LINK ky kydatalib testsupport_veldorin platform_gfx_gl_device)

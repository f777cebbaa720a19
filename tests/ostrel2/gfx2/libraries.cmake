# the tests start the engine world on both device back ends (GL in the
# device table); the video texture tests encode their videos
set(OSTREL_LINK testsupport_ostrel2 platform_gfx_gl_device videoencoder)

# the tests start a kernel with the whole engine package and draw on both
# device back ends (GL in the device table); the video texture tests encode
# their videos
set(OSTREL_LINK ostrel2 platform_gfx_gl_device videoencoder)

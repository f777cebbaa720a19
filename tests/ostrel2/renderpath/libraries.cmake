# the tests start a kernel with the whole engine package; one draws a frame
# on the GL device
set(OSTREL_LINK ostrel2 platform_gfx_gl_device)

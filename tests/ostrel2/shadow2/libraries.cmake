# the tests start a kernel with the whole engine package and draw shadows on
# both device back ends
set(OSTREL_LINK ostrel2 platform_gfx_gl_device)

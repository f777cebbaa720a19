# both device back ends through the device table, one contract for both
set(OSTREL_LINK platform_gfx_null platform_gfx_gl_device)

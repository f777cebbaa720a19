# effects on the null device
set(OSTREL_LINK platform_gfx_effect platform_gfx_null)

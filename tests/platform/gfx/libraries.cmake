# the device interface on the null back end: no GL
set(OSTREL_LINK platform_gfx_null)

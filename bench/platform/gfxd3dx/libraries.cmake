# images, fonts and geometry of the graphics stand-in
set(OSTREL_LINK platform_gfxd3dx)

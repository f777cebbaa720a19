# the frame renders on GL (headless), as the program's does; a raw clear
# beside it measures the driver's own allocations
set(OSTREL_LINK veldorin_game platform_gfx_gl_device PkgConfig::OPENGL)

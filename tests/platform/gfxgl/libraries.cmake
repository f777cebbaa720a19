# the GL device; the tests read pixels with raw GL and record the swaps
set(OSTREL_LINK platform_gfx_gl PkgConfig::EGL PkgConfig::OPENGL PkgConfig::SDL2 swaprecord)

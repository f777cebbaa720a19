# effects compiled and drawn by the GL device; the tests read pixels with raw GL
set(OSTREL_LINK platform_gfx_effect platform_gfx_gl PkgConfig::EGL PkgConfig::OPENGL PkgConfig::SDL2)

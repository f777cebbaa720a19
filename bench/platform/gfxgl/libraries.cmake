# the GL device, beside a raw GL loop
set(OSTREL_LINK platform_gfx_gl PkgConfig::EGL PkgConfig::OPENGL PkgConfig::SDL2)

# the input devices; the tests push SDL events and attach SDL's virtual joysticks
set(OSTREL_LINK platform_input PkgConfig::SDL2)

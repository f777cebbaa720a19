# the input server and its devices; the device tests push SDL events and
# attach SDL's virtual joysticks
set(OSTREL_LINK ostrel2_input PkgConfig::SDL2)

# the input server and its devices; the device benchmark pushes SDL events
# and attaches SDL's virtual joysticks
set(OSTREL_LINK ostrel2_input PkgConfig::SDL2)

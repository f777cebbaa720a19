# the window and its queue; the tests name SDL's key codes
set(OSTREL_LINK platform_window PkgConfig::SDL2)

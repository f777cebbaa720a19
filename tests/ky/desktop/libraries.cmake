# the game program on a virtual X server with a window manager (setup.sh
# installs both), looked at and driven through Xlib
set(OSTREL_LINK platform_window PkgConfig::X11 PkgConfig::XTST)
# they start the game program, which reads the export tree
set(OSTREL_NEEDS kryvane)

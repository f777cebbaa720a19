# the game library; the physics scene needs nothing beyond it; the stages
# run on the program's data, their GL frame beside a raw GL loop and their
# loads beside a plain SQLite program; the input latency reads the window at
# each swap through the swap record double
set(OSTREL_LINK ky platform_gfx_gl_device PkgConfig::OPENGL PkgConfig::SQLITE3 swaprecord)
# the stages load from the export tree
set(OSTREL_NEEDS export_data)

# the game library; the physics scene needs nothing beyond it; the stages
# run on the program's data, their GL frame beside a raw GL loop and their
# loads beside a plain SQLite program
set(OSTREL_LINK ky platform_gfx_gl_device PkgConfig::OPENGL PkgConfig::SQLITE3)
# the stages load from the export tree
set(OSTREL_NEEDS export_data)

# the frame renders on GL (headless), as the program's does, and the first
# frame is timed beside a minimal Tcl, SQLite and GL program
set(OSTREL_LINK veldorin_application platform_gfx_gl_device PkgConfig::OPENGL PkgConfig::TCL PkgConfig::SQLITE3)
# the frame runs on a copy of the export tree
set(OSTREL_NEEDS export_data)

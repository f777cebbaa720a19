# the whole framework; SDL, Tcl and SQLite for the raw start beside it
set(OSTREL_LINK veldorin PkgConfig::SDL2 PkgConfig::TCL PkgConfig::SQLITE3)

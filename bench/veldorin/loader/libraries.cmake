# the shared world set-up; SQLite for the raw read beside the load
set(OSTREL_LINK testsupport_veldorin PkgConfig::SQLITE3)

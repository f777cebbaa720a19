# SQLite for the raw programs beside the project's reads
set(OSTREL_LINK veldorin_db PkgConfig::SQLITE3)

# attribute values live in the database layer
set(OSTREL_LINK veldorin_db)

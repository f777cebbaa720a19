-- The world database a new game starts from, built into export/db/world.db3.
-- Every column is named after an attribute and every value is text.

CREATE TABLE _Entities (
    _Type TEXT,
    _Category TEXT,
    Id TEXT,
    GUID TEXT,
    _Level TEXT,
    StartLevel TEXT,
    Center TEXT,
    Extents TEXT
);

-- the levels: the menu is where a new game starts
INSERT INTO _Entities (_Type, _Category, Id, StartLevel, Center, Extents)
VALUES ('TEMPLATE', '.Levels', 'stageMenu', 'true', '0.000000,0.000000,0.000000', '500.000000,100.000000,500.000000');

CREATE TABLE _Categories (Name TEXT);
INSERT INTO _Categories (Name) VALUES ('.Levels');

-- navigation meshes by level; the menu has none
CREATE TABLE _Navigation (_Level TEXT, File TEXT);

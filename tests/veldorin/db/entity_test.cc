//------------------------------------------------------------------------------
//  Db::Entity: saving to and loading from the world database by GUID.
//------------------------------------------------------------------------------
#include "dbtest.h"

#include "attr/attributes.h"
#include "db/entity.h"
#include "db/reader.h"
#include "db/writer.h"
#include "foundation/factory.h"
#include "support/testenv.h"

using Db::Attribute;

namespace
{
// Creates the entity through the factory by class name and gives it only a GUID, the key Load
// looks rows up by.
Ptr<Db::Entity> EntityWithGuid(const char* guid)
{
    Ptr<Db::Entity> entity = static_cast<Db::Entity*>(Foundation::Factory::Instance()->Create("Db::Entity"));
    entity->SetAttr(Attribute(Attr::GUID, nString(guid)));
    return entity;
}
}

// Load fills the entity from the row with its GUID and keeps attributes that the row does not set.
// Save, through a writer keyed on GUID, writes the entity back. An entity without a GUID writes
// nothing.
TEST_F(DbTest, EntityLoadsItsRowAndSavesItBack)
{
    this->OpenServer();
    this->MakeWorld();
    Ptr<Db::Entity> entity = EntityWithGuid("g1");
    EXPECT_STREQ("_Entities", entity->GetTableName().Get());
    entity->SetAttr(Attribute(Attr::Time, 3.0f));
    entity->Load();
    EXPECT_STREQ("Red", entity->GetAttr(Attr::Name).GetString().Get());
    EXPECT_EQ(1, entity->GetAttr(Attr::AnimIndex).GetInt());
    // attributes the row does not have keep their values
    EXPECT_EQ(3.0f, entity->GetAttr(Attr::Time).GetFloat());
    // g1's StartLevel cell is NULL, so loading adds no attribute for it.
    EXPECT_FALSE(entity->HasAttr(Attr::StartLevel));

    entity->SetAttr(Attribute(Attr::Name, nString("Crimson")));
    Ptr<Db::Entity> noGuid = Db::Entity::Create();
    noGuid->SetAttr(Attribute(Attr::Name, nString("nobody")));
    Ptr<Db::Writer> writer = Db::Writer::Create();
    writer->SetTableName("_Entities");
    writer->SetPrimaryKey(Attr::GUID);
    writer->Open();
    this->server->BeginTransaction();
    noGuid->Save(writer);
    // No GUID means no row is written, not even one without a key.
    EXPECT_EQ(0, writer->GetNumRows());
    entity->Save(writer);
    writer->Close();
    this->server->EndTransaction();

    Ptr<Db::Entity> again = EntityWithGuid("g1");
    again->Load();
    EXPECT_STREQ("Crimson", again->GetAttr(Attr::Name).GetString().Get());
    EXPECT_EQ(3.0f, again->GetAttr(Attr::Time).GetFloat());
    // Time was not a column of the seeded table, yet saving stores it, as the text "3.000000".
    EXPECT_EQ("Crimson,3.000000", this->Select("SELECT Name, Time FROM _Entities WHERE GUID='g1'"));
    EXPECT_EQ("", this->Select("SELECT * FROM _Entities WHERE Name='nobody'"));
}

// ReadAttrs copies the reader's current row. NULL cells leave the entity's value alone, as with
// g2's AnimIndex, so the count is 7: GUID, AnimIndex, then _Type, _Category, Id, _Level and Name.
TEST_F(DbTest, EntityReadsOnlyTheRowsValues)
{
    this->OpenServer();
    this->MakeWorld();
    Ptr<Db::Entity> entity = EntityWithGuid("g2");
    entity->SetAttr(Attribute(Attr::AnimIndex, 42));
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetTableName("_Entities");
    reader->AddFilter(Attribute(Attr::GUID, nString("g2")));
    ASSERT_TRUE(reader->Open());
    reader->SetToRow(0);
    entity->ReadAttrs(reader);
    // the row's AnimIndex is NULL: the entity's value stays
    EXPECT_EQ(42, entity->GetAttr(Attr::AnimIndex).GetInt());
    EXPECT_STREQ("Blue", entity->GetAttr(Attr::Name).GetString().Get());
    // known ids keep their places, new ones follow in column order
    const nArray<Attribute>& attrs = entity->GetAttrs();
    ASSERT_EQ(7, attrs.Size());
    EXPECT_STREQ("GUID", attrs[0].GetName().Get());
    EXPECT_STREQ("AnimIndex", attrs[1].GetName().Get());
    EXPECT_STREQ("_Type", attrs[2].GetName().Get());
}

// Two g2 rows are read into entities from the reader at stage1's second row. Reading neither uses
// up nor changes the reader's cells, whether they were fetched before, never fetched, or read as
// text.
TEST_F(DbTest, RowsReadIntoEntitiesLeaveTheReaderWhole)
{
    this->OpenServer();
    this->MakeWorld();
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetTableName("_Entities");
    reader->AddFilter(Attribute(Attr::_Level, nString("stage1")));
    ASSERT_TRUE(reader->Open());
    ASSERT_EQ(2, reader->GetNumRows());
    reader->SetToRow(1);
    // cells read before the copy, cells never read and a cell read as text
    EXPECT_FALSE(reader->HasAttr(Attr::AnimIndex));
    EXPECT_STREQ("Ship", reader->GetAttr(Attr::_Category).GetString().Get());
    EXPECT_STREQ("g2", reader->GetString(Attr::GUID).Get());

    // an entity that holds some of the row's ids already: the same text,
    // another text, a value the row lacks
    Ptr<Db::Entity> first = EntityWithGuid("g2");
    first->SetAttr(Attribute(Attr::Name, nString("Old name")));
    first->SetAttr(Attribute(Attr::AnimIndex, 9));
    first->ReadAttrs(reader);
    Ptr<Db::Entity> second = EntityWithGuid("other");
    second->ReadAttrs(reader);

    for (Db::Entity* entity : {first.get(), second.get()})
    {
        EXPECT_STREQ("g2", entity->GetAttr(Attr::GUID).GetString().Get());
        EXPECT_STREQ("Blue", entity->GetAttr(Attr::Name).GetString().Get());
        EXPECT_STREQ("INSTANCE", entity->GetAttr(Attr::_Type).GetString().Get());
        EXPECT_STREQ("stage1", entity->GetAttr(Attr::_Level).GetString().Get());
    }
    EXPECT_EQ(9, first->GetAttr(Attr::AnimIndex).GetInt());
    EXPECT_FALSE(second->HasAttr(Attr::AnimIndex));
    // first already held GUID, Name and AnimIndex, so the first new column, _Type, lands at index
    // 3.
    EXPECT_STREQ("_Type", first->GetAttrs()[3].GetName().Get());
    EXPECT_STREQ("Ship", first->GetAttr(Attr::_Category).GetString().Get());

    // the reader still answers every cell of both rows
    EXPECT_STREQ("Blue", reader->GetAttr(Attr::Name).GetString().Get());
    EXPECT_STREQ("fighter", reader->GetString(Attr::Id).Get());
    reader->SetToRow(0);
    EXPECT_STREQ("Red", reader->GetString(Attr::Name).Get());
    EXPECT_EQ(1, reader->GetInt(Attr::AnimIndex));
    // g1's row has seven non-NULL cells in column order, _Type, _Category, Id, GUID and so on,
    // which puts the GUID at index 3.
    const nArray<Attribute> cells = reader->ReadAttrs();
    ASSERT_EQ(7, cells.Size());
    EXPECT_STREQ("g1", cells[3].GetString().Get());
}

// Load needs a GUID attribute and exactly one row with that GUID; Save needs a writer.
TEST_F(DbTest, EntityLoadNeedsExactlyOneRowOfItsGuid)
{
    this->OpenServer();
    this->MakeWorld();
    EXPECT_OSTREL_FATAL(EntityWithGuid("g9")->Load(), "reader->GetNumRows\\(\\) == 1");
    EXPECT_OSTREL_FATAL(Db::Entity::Create()->Load(), "attr 'GUID' not found!");
    EXPECT_OSTREL_FATAL(Db::Entity::Create()->Save(0), "writer");
}

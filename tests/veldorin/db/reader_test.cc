//------------------------------------------------------------------------------
//  Db::Reader: filters, rows, NULL cells, typed reads and its one-shot
//  state machine.
//------------------------------------------------------------------------------
#include "dbtest.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "db/reader.h"
#include "support/testenv.h"

using Db::Attribute;

// A filter that matches nothing still opens the reader, but then no row can be selected.
TEST_F(DbTest, ReaderWithoutMatchingRowsOpensEmpty)
{
    this->OpenServer();
    this->MakeWorld();
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetTableName("_Entities");
    reader->AddFilter(Attribute(Attr::_Level, nString("stage9")));
    ASSERT_TRUE(reader->Open());
    EXPECT_EQ(0, reader->GetNumRows());
    // SetToRow needs 0 <= index < GetNumRows(), and no index meets that when the count is 0.
    EXPECT_OSTREL_FATAL(reader->SetToRow(0), "\\(rowIndex >= 0\\) && \\(rowIndex < this->GetNumRows\\(\\)\\)");
    reader->Close();
}

TEST_F(DbTest, ReaderSkipsNullCells)
{
    this->OpenServer();
    this->MakeWorld();
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetTableName("_Entities");
    // Both filters must hold, which leaves the two stage1 instance rows.
    reader->AddFilter(Attribute(Attr::_Type, nString("INSTANCE")));
    reader->AddFilter(Attribute(Attr::_Level, nString("stage1")));
    ASSERT_TRUE(reader->Open());
    ASSERT_EQ(2, reader->GetNumRows());

    reader->SetToRow(1);
    EXPECT_STREQ("g2", reader->GetString(Attr::GUID).Get());
    // AnimIndex is NULL in this row, StartLevel in every instance row
    EXPECT_FALSE(reader->HasAttr(Attr::AnimIndex));
    EXPECT_FALSE(reader->GetAttr(Attr::AnimIndex).IsValid());
    // ReadAttrs returns only the cells of the current row that hold a value, in column order.
    const nArray<Attribute> attrs = reader->ReadAttrs();
    nString names;
    for (int i = 0; i < attrs.Size(); i++)
    {
        names.Append(attrs[i].GetName());
        names.Append(" ");
    }
    // Six names appear, because the NULL AnimIndex and StartLevel are left out.
    EXPECT_STREQ("_Type _Category Id GUID _Level Name ", names.Get());

    reader->SetToRow(0);
    EXPECT_EQ(1, reader->GetInt(Attr::AnimIndex));
    // Row 0 also holds AnimIndex, so seven attributes come back.
    EXPECT_EQ(7, reader->ReadAttrs().Size());
    reader->Close();
    EXPECT_FALSE(reader->IsOpen());
}

// Open, Close, AddFilter and every read check isOpen, so each call made in the wrong state is
// fatal.
TEST_F(DbTest, ReaderRefusesMisuse)
{
    this->OpenServer();
    this->MakeWorld();
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetTableName("_Entities");
    EXPECT_OSTREL_FATAL(reader->GetNumRows(), "this->isOpen");
    EXPECT_OSTREL_FATAL(reader->ReadAttrs(), "this->isOpen");
    ASSERT_TRUE(reader->Open());
    EXPECT_OSTREL_FATAL(reader->Open(), "!this->isOpen");
    EXPECT_OSTREL_FATAL(reader->AddFilter(Attribute(Attr::GUID, nString("g1"))), "!this->isOpen");
    reader->SetToRow(0);
    // Row 0 of the unfiltered table has no AnimIndex, and the typed getter asserts on the invalid
    // attribute.
    EXPECT_OSTREL_FATAL(reader->GetInt(Attr::AnimIndex), "attribute.IsValid\\(\\)");
    reader->Close();
    // A second Close is refused, and so is any read after closing.
    EXPECT_OSTREL_FATAL(reader->Close(), "this->isOpen");
    EXPECT_OSTREL_FATAL(reader->GetAttr(Attr::GUID), "this->isOpen");
}

// Each type has two columns, and row 1 is read before row 0. A getter that used the wrong column,
// or the last row read instead of the current one, would fail.
TEST_F(DbTest, ReaderTypedGettersReadTheirOwnColumnOfTheCurrentRow)
{
    this->OpenServer();
    // two columns of each type, so that a getter reading the wrong column
    // or row shows
    this->MakeTable("T", {"GUID", "Moving", "StartLevel", "Center", "VelocityVector", "LightColor", "TestVector4Attr"},
                    {
                        {"a", "true", "false", "1,2,3", "4,5,6", "0.1 0.2 0.3 0.4", "0.5 0.6 0.7 0.8"},
                        {"b", "false", "true", "7,8,9", "10,11,12", "1 2 3 4", "5 6 7 8"},
                    });
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetTableName("T");
    ASSERT_TRUE(reader->Open());
    ASSERT_EQ(2, reader->GetNumRows());
    const struct
    {
        int row;
        bool moving;
        bool startLevel;
        vector3 center;
        vector3 velocity;
        vector4 lightColor;
        vector4 test;
    } rows[] = {
        {0, true, false, vector3(1, 2, 3), vector3(4, 5, 6), vector4(0.1f, 0.2f, 0.3f, 0.4f),
         vector4(0.5f, 0.6f, 0.7f, 0.8f)},
        {1, false, true, vector3(7, 8, 9), vector3(10, 11, 12), vector4(1, 2, 3, 4), vector4(5, 6, 7, 8)},
    };
    // the second row first: the current row decides, not the last one read
    for (int i : {1, 0})
    {
        const auto& r = rows[i];
        SCOPED_TRACE(r.row);
        reader->SetToRow(r.row);
        EXPECT_EQ(r.moving, reader->GetBool(Attr::Moving));
        EXPECT_EQ(r.startLevel, reader->GetBool(Attr::StartLevel));
        EXPECT_EQ(r.center, reader->GetVector3(Attr::Center));
        EXPECT_EQ(r.velocity, reader->GetVector3(Attr::VelocityVector));
        EXPECT_EQ(r.lightColor, reader->GetVector4(Attr::LightColor));
        EXPECT_EQ(r.test, reader->GetVector4(Attr::TestVector4Attr));
    }
    reader->Close();
    // After Close, reading is refused even though a row was set before.
    EXPECT_OSTREL_FATAL(reader->GetBool(Attr::Moving), "this->isOpen");
}

//------------------------------------------------------------------------------
//  Db::Writer: creating tables, updating rows by GUID, inserting rows
//  without one, and leaving the database whole when a write fails.
//------------------------------------------------------------------------------
#include "dbtest.h"

#include "attr/attributes.h"
#include "game/timesource.h"
#include "attr/propertyattributes.h"
#include "db/writer.h"
#include "sql/nsqlquery.h"
#include "support/testenv.h"

using Db::Attribute;

namespace
{
// Makes a writer for table with key as its primary key, an empty ID by default, and opens it. Rows
// are written between this call and Close.
Ptr<Db::Writer> OpenWriter(const char* table, const Attr::AttributeID& key = Attr::AttributeID())
{
    Ptr<Db::Writer> writer = Db::Writer::Create();
    writer->SetTableName(table);
    writer->SetPrimaryKey(key);
    writer->Open();
    return writer;
}

// Writes one whole row with a single BeginRow, SetAttrs and EndRow cycle.
void WriteRow(Db::Writer* writer, const nArray<Attribute>& attrs)
{
    writer->BeginRow();
    writer->SetAttrs(attrs);
    writer->EndRow();
}

// Copies the braced list into the nArray that SetAttrs takes.
nArray<Attribute> Attrs(std::initializer_list<Attribute> list)
{
    nArray<Attribute> attrs;
    for (const Attribute& attr : list)
    {
        attrs.Append(attr);
    }
    return attrs;
}
}

// The writer creates the missing table. It declares every column TEXT in order of first appearance
// and makes the key column UNIQUE ON CONFLICT REPLACE.
TEST_F(DbTest, WriterCreatesTheTableWithItsUniqueKey)
{
    this->OpenServer();
    Ptr<Db::Writer> writer = OpenWriter("TimeSources", Attr::TimeSourceId);
    WriteRow(writer, Attrs({Attribute(Attr::TimeSourceId, nString("game")), Attribute(Attr::TimeSourceTime, 1.5f)}));
    WriteRow(writer, Attrs({Attribute(Attr::TimeSourceId, nString("input")), Attribute(Attr::TimeSourceFactor, 2.0f),
                            Attribute(Attr::TimeSourceTime, 3.0f)}));
    // the same key again replaces the first row
    WriteRow(writer, Attrs({Attribute(Attr::TimeSourceId, nString("game")), Attribute(Attr::TimeSourceFrameId, 9)}));
    writer->Close();

    EXPECT_EQ("CREATE TABLE TimeSources( 'TimeSourceId' TEXT UNIQUE ON CONFLICT REPLACE, 'TimeSourceTime' TEXT, "
              "'TimeSourceFactor' TEXT, 'TimeSourceFrameId' TEXT )",
              this->Select("SELECT sql FROM sqlite_master WHERE name='TimeSources'"));
    // Replacing removes the first game row and adds a new one after input, so input comes first by
    // rowid. The new game row carries only frame id 9, and its time and factor come back as ~.
    EXPECT_EQ("input,3.000000,2.000000,~|game,~,~,9",
              this->Select("SELECT TimeSourceId, TimeSourceTime, TimeSourceFactor, TimeSourceFrameId FROM "
                           "TimeSources ORDER BY rowid"));
    EXPECT_FALSE(writer->IsOpen());
}

// With GUID as key on an existing table, a row with a known GUID updates only the columns it
// names. A Time column is added for it, and an unknown GUID adds nothing.
TEST_F(DbTest, WriterUpdatesOnlyTheColumnsOfKnownGuids)
{
    this->OpenServer();
    this->MakeWorld();
    Ptr<Db::Writer> writer = OpenWriter("_Entities", Attr::GUID);
    // a known GUID: its Name changes, a new column appears, the rest stays
    WriteRow(writer, Attrs({Attribute(Attr::GUID, nString("g2")), Attribute(Attr::Name, nString("O'Blue")),
                            Attribute(Attr::Time, 4.0f)}));
    // an unknown GUID writes nothing
    WriteRow(writer, Attrs({Attribute(Attr::GUID, nString("g9")), Attribute(Attr::Name, nString("Ghost"))}));
    writer->Close();

    // Name and Time change, while StartLevel and AnimIndex stay NULL, so the last expression gives
    // 1.
    EXPECT_EQ("INSTANCE,Ship,fighter,g2,stage1,O'Blue,4.000000,1",
              this->Select("SELECT _Type, _Category, Id, GUID, _Level, Name, Time, "
                           "StartLevel IS NULL AND AnimIndex IS NULL FROM _Entities WHERE GUID='g2'"));
    // The other rows get the new Time column as NULL.
    EXPECT_EQ("Red,1|Green,1", this->Select("SELECT Name, Time IS NULL FROM _Entities WHERE GUID IN ('g1', 'g3')"));
    EXPECT_EQ("", this->Select("SELECT * FROM _Entities WHERE GUID='g9'"));
    EXPECT_EQ("6", this->Select("SELECT count(*) FROM _Entities"));
}

// A row without the GUID key is inserted as a new row with a NULL GUID, raising the count from 6
// to 7.
TEST_F(DbTest, WriterInsertsRowsWithoutGuid)
{
    this->OpenServer();
    this->MakeWorld();
    Ptr<Db::Writer> writer = OpenWriter("_Entities", Attr::GUID);
    WriteRow(writer, Attrs({Attribute(Attr::_Type, nString("TEMPLATE")), Attribute(Attr::_Category, nString("Rock")),
                            Attribute(Attr::Id, nString("it's a rock"))}));
    writer->Close();
    EXPECT_EQ("TEMPLATE,Rock,it's a rock,1",
              this->Select("SELECT _Type, _Category, Id, GUID IS NULL FROM _Entities WHERE _Category='Rock'"));
    EXPECT_EQ("7", this->Select("SELECT count(*) FROM _Entities"));
}

TEST_F(DbTest, WriterRowsMergeAttributesAndAWriterWithoutRowsTouchesNothing)
{
    this->OpenServer();
    Ptr<Db::Writer> writer = OpenWriter("Notes");
    writer->BeginRow();
    writer->SetAttr(Attribute(Attr::Name, nString("first")));
    writer->SetAttr(Attribute(Attr::AnimIndex, 1));
    writer->SetAttr(Attribute(Attr::Name, nString("second")));
    // Name set twice in one row keeps the later value, second.
    writer->EndRow();
    writer->BeginRow();
    writer->SetAttr(Attribute(Attr::Moving, true));
    // SetAttrs replaces what the row held, so Moving is dropped. Notes ends with three columns:
    // Name, AnimIndex and Id.
    writer->SetAttrs(Attrs({Attribute(Attr::Id, nString("replaced"))}));
    writer->EndRow();
    // After EndRow no row is open, so SetAttr is fatal until the next BeginRow.
    EXPECT_OSTREL_FATAL(writer->SetAttr(Attribute(Attr::Id, nString("x"))), "this->inBeginRow");
    writer->Close();
    EXPECT_EQ("second,1,~|~,~,replaced", this->Select("SELECT Name, AnimIndex, Id FROM Notes ORDER BY rowid"));
    EXPECT_EQ(3, this->Sql()->GetColumns("Notes").Size());

    // A writer closed without writing any row creates no table, and once closed it refuses
    // BeginRow.
    Ptr<Db::Writer> empty = OpenWriter("Empty", Attr::GUID);
    empty->Close();
    EXPECT_FALSE(this->Sql()->HasTable("Empty"));
    EXPECT_OSTREL_FATAL(empty->BeginRow(), "this->isOpen");
}

// A commit that fails partway is undone whole: the first row's change and its new Time column are
// both gone afterwards.
TEST_F(DbTest, FailedWriteLeavesTheDatabaseAsItWas)
{
    this->OpenServer();
    this->MakeWorld();
    // a trigger stands in for any failure in the middle of a commit
    nSqlQuery* trigger = this->Sql()->CreateQuery(
        "CREATE TRIGGER Refuse BEFORE UPDATE ON _Entities WHEN NEW.Name = 'refused' "
        "BEGIN SELECT RAISE(ABORT, 'refused by trigger'); END");
    // The trigger aborts any update that sets Name to 'refused', which the second row does.
    trigger->Execute(true);
    trigger->Release();
    const std::string before = this->Select("SELECT * FROM _Entities ORDER BY rowid");
    // The server is closed here and opened again inside the child.
    this->server->Close();

    // A death test child would re-run the test on a database of its own, so
    // a plain fork writes to this one; the child dies in the second row.
    std::string output;
    const int exitCode = dbtest::RunInChild(
        [this]() {
            this->server->Open();
            Ptr<Db::Writer> writer = OpenWriter("_Entities", Attr::GUID);
            WriteRow(writer, Attrs({Attribute(Attr::GUID, nString("g1")), Attribute(Attr::Name, nString("changed")),
                                    Attribute(Attr::Time, 1.0f)}));
            WriteRow(writer, Attrs({Attribute(Attr::GUID, nString("g2")), Attribute(Attr::Name, nString("refused"))}));
            writer->Close();
        },
        output);
    // The child must exit with code 3 and print the SQLite failure reported from UpdateRow.
    EXPECT_EQ(3, exitCode);
    EXPECT_NE(std::string::npos, output.find("nSQLite3Database::UpdateRow(): sqlite3_exec() failed with "
                                             "'refused by trigger'"))
        << output;

    this->OpenServer();
    // After reopening, the table matches the snapshot and has no Time column, so the first row's
    // update and the column it added were undone along with the failed row.
    EXPECT_EQ(before, this->Select("SELECT * FROM _Entities ORDER BY rowid"));
    EXPECT_EQ(-1, this->Sql()->GetColumns("_Entities").FindIndex("Time"));
}

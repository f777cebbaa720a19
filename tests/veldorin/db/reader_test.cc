//------------------------------------------------------------------------------
//  Db::Reader: filters, rows, NULL cells and its one-shot state machine.
//------------------------------------------------------------------------------
#include "dbtest.h"

#include "attr/attributes.h"
#include "db/reader.h"
#include "support/testenv.h"

using Db::Attribute;

TEST_F(DbTest, ReaderWithoutMatchingRowsOpensEmpty)
{
    this->OpenServer();
    this->MakeWorld();
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetTableName("_Entities");
    reader->AddFilter(Attribute(Attr::_Level, nString("stage9")));
    ASSERT_TRUE(reader->Open());
    EXPECT_EQ(0, reader->GetNumRows());
    EXPECT_OSTREL_FATAL(reader->SetToRow(0), "\\(rowIndex >= 0\\) && \\(rowIndex < this->GetNumRows\\(\\)\\)");
    reader->Close();
}

TEST_F(DbTest, ReaderSkipsNullCells)
{
    this->OpenServer();
    this->MakeWorld();
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetTableName("_Entities");
    reader->AddFilter(Attribute(Attr::_Type, nString("INSTANCE")));
    reader->AddFilter(Attribute(Attr::_Level, nString("stage1")));
    ASSERT_TRUE(reader->Open());
    ASSERT_EQ(2, reader->GetNumRows());

    reader->SetToRow(1);
    EXPECT_STREQ("g2", reader->GetString(Attr::GUID).Get());
    // AnimIndex is NULL in this row, StartLevel in every instance row
    EXPECT_FALSE(reader->HasAttr(Attr::AnimIndex));
    EXPECT_FALSE(reader->GetAttr(Attr::AnimIndex).IsValid());
    const nArray<Attribute> attrs = reader->ReadAttrs();
    nString names;
    for (int i = 0; i < attrs.Size(); i++)
    {
        names.Append(attrs[i].GetName());
        names.Append(" ");
    }
    EXPECT_STREQ("_Type _Category Id GUID _Level Name ", names.Get());

    reader->SetToRow(0);
    EXPECT_EQ(1, reader->GetInt(Attr::AnimIndex));
    EXPECT_EQ(7, reader->ReadAttrs().Size());
    reader->Close();
    EXPECT_FALSE(reader->IsOpen());
}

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
    EXPECT_OSTREL_FATAL(reader->GetInt(Attr::AnimIndex), "attribute.IsValid\\(\\)");
    reader->Close();
    EXPECT_OSTREL_FATAL(reader->Close(), "this->isOpen");
    EXPECT_OSTREL_FATAL(reader->GetAttr(Attr::GUID), "this->isOpen");
}

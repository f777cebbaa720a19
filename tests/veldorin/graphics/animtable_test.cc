//------------------------------------------------------------------------------
//  Graphics::AnimTable: the anim sets and animation names of the table
//  file, the clips of its cells with their hot spots, first and random
//  lookups, and what ends the program.
//------------------------------------------------------------------------------
#include "support/veldorin/graphicstest.h"

#include "graphics/animtable.h"
#include "mathlib/nmath.h"
#include "support/testenv.h"
#include "support/workbook.h"

#include <set>
#include <string>
#include <vector>

namespace
{
class AnimTableTest : public GraphicsTest
{
protected:
    void TearDown() override
    {
        // The table is released before the base teardown runs.
        this->table = 0;
        GraphicsTest::TearDown();
    }

    /// the table file with the rows, opened; false when Open fails
    bool Open(const std::vector<std::vector<std::string>>& rows)
    {
        // The workbook has one sheet, "anims". Its first row holds "Animation" and then the anim
        // set names, and each later row holds an animation name followed by one cell per set.
        testenv::WriteFile(this->dataDir + "/tables/anims.xml", workbook::Workbook({{"anims", rows}}));
        this->table = Graphics::AnimTable::Create();
        this->table->SetFileName("data:tables/anims.xml");
        return this->table->Open();
    }

    /// the clips of the cell as "name@hotspot", blank-separated
    static std::string Entries(const nArray<Graphics::AnimTable::AnimInfo>& entries)
    {
        std::string text;
        for (int i = 0; i < entries.Size(); i++)
        {
            char hotSpot[32];
            // %g prints a hot spot of 0.4 as "0.4" and one of 0 as "0", which gives entries such
            // as "walk01@0".
            snprintf(hotSpot, sizeof(hotSpot), "%g", entries[i].GetHotSpotTime());
            text += (text.empty() ? "" : " ") + std::string(entries[i].GetAnimName().Get()) + "@" + hotSpot;
        }
        return text;
    }

    Ptr<Graphics::AnimTable> table;
};
}

TEST_F(AnimTableTest, TitlesAndCellsBecomeAnimSetsNamesAndClips)
{
    ASSERT_TRUE(this->Open({{"Animation", "male", "female"},
                            {"Walk", "walk01;walk02", "fwalk"},
                            {"Jump", "anim=jump01;hotspot=0.4;anim=jump02", "anim = fjump ; hotspot = 1.5"},
                            {"Idle", "", "fidle"}}));
    EXPECT_TRUE(this->table->IsOpen());
    // Once opened, the table is the one Instance returns.
    EXPECT_EQ(this->table, Graphics::AnimTable::Instance());
    const nArray<nString>& sets = this->table->GetCategoryNames();
    ASSERT_EQ(2, sets.Size());
    EXPECT_STREQ("male", sets[0].Get());
    EXPECT_STREQ("female", sets[1].Get());
    const nArray<nString>& names = this->table->GetAnimNames();
    ASSERT_EQ(3, names.Size());
    // The animation names keep the row order, so Idle, in the third data row, comes third.
    EXPECT_STREQ("Idle", names[2].Get());

    EXPECT_EQ("walk01@0 walk02@0", Entries(this->table->GetEntries("male", "Walk")));
    EXPECT_EQ("jump01@0.4 jump02@0", Entries(this->table->GetEntries("male", "Jump")));
    EXPECT_EQ("fjump@1.5", Entries(this->table->GetEntries("female", "Jump")));
    EXPECT_EQ("", Entries(this->table->GetEntries("male", "Idle")));
    // an empty cell answers a clip without a name
    const Graphics::AnimTable::AnimInfo& none = this->table->Lookup("male", "Idle", true);
    EXPECT_TRUE(none.GetAnimName().IsEmpty());
    EXPECT_EQ(0.0, none.GetHotSpotTime());

    this->table->Close();
    EXPECT_FALSE(this->table->IsOpen());
    // Close empties both the set names and the animation names.
    EXPECT_EQ(0, this->table->GetCategoryNames().Size());
    EXPECT_EQ(0, this->table->GetAnimNames().Size());
}

TEST_F(AnimTableTest, AFirstLookupAlwaysGivesTheFirstClipARandomOneEither)
{
    ASSERT_TRUE(this->Open({{"Animation", "walker"}, {"Walk", "walk01;walk02;walk03"}}));
    // A fixed seed makes the 200 random lookups repeatable. The test expects them to hit all three
    // clips.
    n_srand(7);
    std::set<std::string> seen;
    for (int i = 0; i < 200; i++)
    {
        // A lookup with random set to false always returns the cell's first clip.
        EXPECT_STREQ("walk01", this->table->Lookup("walker", "Walk", false).GetAnimName().Get());
        seen.insert(this->table->Lookup("walker", "Walk", true).GetAnimName().Get());
    }
    EXPECT_EQ((std::set<std::string>{"walk01", "walk02", "walk03"}), seen);
}

TEST_F(AnimTableTest, CellsReadTheirClipsInOrder)
{
    struct Case
    {
        const char* cell;
        Graphics::AnimTable::CellResult result;
        const char* entries;
    };
    const Case cases[] = {
        {"walk01;walk02", Graphics::AnimTable::CellValid, "walk01@0 walk02@0"},
        {"anim=jump01;hotspot=0.4;anim=jump02", Graphics::AnimTable::CellValid, "jump01@0.4 jump02@0"},
        {";;walk01;", Graphics::AnimTable::CellValid, "walk01@0"},
        {"anim\t=\tjump01;  hotspot=2", Graphics::AnimTable::CellValid, "jump01@2"},
        // a lone word is a clip name, even the keyword's
        {"hotspot", Graphics::AnimTable::CellValid, "hotspot@0"},
        // mixed forms: the n-th keyword clip takes place n, plain ones go last
        {"walk01;anim=a", Graphics::AnimTable::CellValid, "a@0"},
        {"anim=a;walk01;anim=b", Graphics::AnimTable::CellValid, "a@0 b@0"},
        {"anim=a;walk01", Graphics::AnimTable::CellValid, "a@0 walk01@0"},
        {"clip=walk01", Graphics::AnimTable::BadKeyword, ""},
        {"hotspot=0.4;anim=jump01", Graphics::AnimTable::BadKeyword, ""},
        {"anim=a;hotspot", Graphics::AnimTable::MissingHotSpot, ""},
        {"anim=a;hotspot=-1", Graphics::AnimTable::NegativeHotSpot, ""},
    };
    // Only valid cells have their clips compared. What an invalid cell leaves in entries is not
    // checked.
    for (const Case& c : cases)
    {
        nArray<Graphics::AnimTable::AnimInfo> entries;
        EXPECT_EQ(c.result, Graphics::AnimTable::ParseCell(c.cell, entries)) << c.cell;
        if (Graphics::AnimTable::CellValid == c.result)
        {
            EXPECT_EQ(c.entries, Entries(entries)) << c.cell;
        }
    }
}

TEST_F(AnimTableTest, BadTablesEndTheProgram)
{
    // The error names the file, row, column and cell. The Run row is the second data row and
    // runner the second set, and the message reports them as row 1, column 1.
    EXPECT_OSTREL_FATAL(this->Open({{"Animation", "walker", "runner"}, {"Walk", "walk01", "walk02"}, {"Run", "run01", "clip=run02;x"}}),
                        "Invalid keyword in 'data:tables/anims.xml' at row 1, column 1: 'clip=run02;x'\n");
    // The expected texts are patterns, so literal parentheses are escaped. A negative hot spot
    // inside a table fails an assertion instead of printing a message.
    EXPECT_OSTREL_FATAL(this->Open({{"Animation", "walker"}, {"Jump", "anim=jump01;hotspot=-0.5"}}),
                        "info.GetHotSpotTime\\(\\) >= 0.0f");
    // A title row with no animation rows fails the row count check.
    EXPECT_OSTREL_FATAL(this->Open({{"Animation", "walker"}}), "xmlTable.NumRows\\(\\) >= 2");
    // A name column with no anim set column fails the column count check.
    EXPECT_OSTREL_FATAL(this->Open({{"Animation"}, {"Walk"}}), "xmlTable.NumColumns\\(\\) >= 2");
    // A workbook with no sheet at all fails the table count check.
    EXPECT_OSTREL_FATAL(
        {
            testenv::WriteFile(this->dataDir + "/tables/anims.xml", "<Workbook/>");
            this->table = Graphics::AnimTable::Create();
            this->table->SetFileName("data:tables/anims.xml");
            this->table->Open();
        },
        "xmlSpreadSheet.NumTables\\(\\) >= 1");
    // the graphics server opens the table only when the file is there
    EXPECT_OSTREL_FATAL(
        {
            this->table = Graphics::AnimTable::Create();
            this->table->SetFileName("data:tables/missing.xml");
            this->table->Open();
        },
        "nXmlSpreadSheet failed to open file 'data:tables/missing.xml'!");
}

TEST_F(AnimTableTest, AnAnimSetOrNameTheTableLacksEndsTheProgram)
{
    ASSERT_TRUE(this->Open({{"Animation", "walker"}, {"Walk", "walk01"}}));
    // A set or animation name the table lacks is fatal, and the message names the table file.
    EXPECT_OSTREL_FATAL(this->table->Lookup("flyer", "Walk", false),
                        "AnimTable::Lookup\\(\\): animation category 'flyer' not found in 'data:tables/anims.xml'!");
    EXPECT_OSTREL_FATAL(this->table->Lookup("walker", "Swim", false),
                        "AnimTable::Lookup\\(\\): animation name 'Swim' not found in 'data:tables/anims.xml'!");
}

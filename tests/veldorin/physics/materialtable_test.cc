//------------------------------------------------------------------------------
//  Physics::MaterialTable: pairs read from the diagonal up and mirrored,
//  names that are not in the table, and files that are broken.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "support/testenv.h"
#include "support/workbook.h"
#include "veldorin/physics/physicstest.h"

#include <utility>

using Physics::MaterialTable;

namespace
{
using workbook::Sheet;
using workbook::Workbook;

// The second row is not read as a material: with this sheet Metal comes out as type 0 with density
// 3, and the table holds 2 materials.
const Sheet TwoMaterials = {{"Name", "Density"}, {"note"}, {"Metal", "3"}, {"Wood", "1"}};
// The blank cell below the diagonal is never read; Wood against Metal takes the 0.5 above it.
const Sheet TwoByTwo = {{"pair", "Metal", "Wood"}, {"note"}, {"Metal", "0.25", "0.5"}, {"Wood", "", "0.75"}};
}

TEST_F(PhysicsTest, FixtureTableGivesSymmetricPairsReadFromTheDiagonalUp)
{
    // The fixture's table holds three materials, with Metal first and Rubber last.
    ASSERT_EQ(3, MaterialTable::GetNumMaterials());
    const int metal = Material("Metal");
    const int wood = Material("Wood");
    const int rubber = Material("Rubber");
    EXPECT_EQ(0, metal);
    EXPECT_EQ(2, rubber);
    EXPECT_FLOAT_EQ(2.0f, MaterialTable::GetDensity(metal));
    EXPECT_FLOAT_EQ(1.25f, MaterialTable::GetDensity(rubber));
    // names are exact
    EXPECT_EQ(-1, MaterialTable::StringToMaterialType("wood"));
    EXPECT_EQ(-1, MaterialTable::StringToMaterialType("Wood "));

    // cells below the diagonal hold values that must not show
    struct Case
    {
        int t0, t1;
        float friction, bounce;
        const char* sound;
    } cases[] = {
        {metal, metal, 0.3f, 0.1f, "Clank"}, {metal, wood, 0.5f, 0.2f, ""},  {metal, rubber, 0.8f, 0.7f, "Thud"},
        {wood, wood, 0.6f, 0.3f, "Knock"},   {wood, rubber, 0.7f, 0.6f, ""}, {rubber, rubber, 1.0f, 0.9f, ""},
    };
    for (const Case& c : cases)
    {
        // Each pair is asked in both orders, and the same answer either way shows that the lower
        // triangle mirrors the upper one.
        for (const auto& order : {std::make_pair(c.t0, c.t1), std::make_pair(c.t1, c.t0)})
        {
            SCOPED_TRACE(testing::Message() << order.first << "," << order.second);
            EXPECT_FLOAT_EQ(c.friction, MaterialTable::GetFriction(order.first, order.second));
            EXPECT_FLOAT_EQ(c.bounce, MaterialTable::GetBounce(order.first, order.second));
            EXPECT_STREQ(c.sound, MaterialTable::GetCollisionSound(order.first, order.second));
        }
    }
}

TEST_F(PhysicsTest, UnknownMaterialActsAsTheFirstOne)
{
    const int wood = Material("Wood");
    const int rubber = Material("Rubber");
    // Stdout is captured so that the warnings these lookups print can be compared below.
    testing::internal::CaptureStdout();
    for (int unknown : {-1, 3, 1000})
    {
        SCOPED_TRACE(unknown);
        // Any type outside 0..2 reads as Metal: density 2, Metal–Wood friction 0.5, Rubber–Metal
        // bounce 0.7 and Metal–Metal's Clank.
        EXPECT_FLOAT_EQ(2.0f, MaterialTable::GetDensity(unknown));
        EXPECT_FLOAT_EQ(0.5f, MaterialTable::GetFriction(unknown, wood));
        EXPECT_FLOAT_EQ(0.7f, MaterialTable::GetBounce(rubber, unknown));
        EXPECT_STREQ("Clank", MaterialTable::GetCollisionSound(unknown, unknown));
    }
    // a type past the table is a fault of whoever made it: said once per
    // type; -1 is the loaders' "no such name", which they report themselves
    EXPECT_EQ("MaterialTable: material type 3 is not in the table of 3 materials, material 0 stands in!\n"
              "MaterialTable: material type 1000 is not in the table of 3 materials, material 0 stands in!\n",
              testing::internal::GetCapturedStdout());

    // a shape of a material the table lacks gets the first material's mass
    Ptr<Physics::Shape> known = this->server->CreateSphereShape(matrix44(), Material("Metal"), 1.0f);
    // An unknown name gives -1, which the shape keeps as its material type.
    Ptr<Physics::Shape> unknown =
        this->server->CreateSphereShape(matrix44(), MaterialTable::StringToMaterialType("Unobtainium"), 1.0f);
    this->level->AttachShape(known);
    this->level->AttachShape(unknown);
    ASSERT_TRUE(unknown->IsAttached());
    // Equal masses for two spheres of radius 1 show that the -1 shape used Metal's density.
    EXPECT_DOUBLE_EQ(known->GetMass().mass, unknown->GetMass().mass);
    EXPECT_EQ(-1, unknown->GetMaterialType());
}

TEST_F(PhysicsTest, BrokenTablesAreReportedAndKeepTheLoadedOne)
{
    // The file is written under dataDir and read back through the data: assign as
    // data:tables/broken.xml.
    const std::string path = this->dataDir + "/tables/broken.xml";
    const struct Case
    {
        const char* what;
        std::string xml;
    } cases[] = {
        {"no file", ""},
        {"no materials table", Workbook({{"friction", TwoByTwo}, {"bouncyness", TwoByTwo}})},
        {"no density column",
         Workbook({{"materials", {{"Name"}, {"note"}, {"Metal"}, {"Wood"}}}, {"friction", TwoByTwo},
                   {"bouncyness", TwoByTwo}})},
        {"no friction table", Workbook({{"materials", TwoMaterials}, {"bouncyness", TwoByTwo}})},
        {"no bouncyness table", Workbook({{"materials", TwoMaterials}, {"friction", TwoByTwo}})},
        {"a row short", Workbook({{"materials", TwoMaterials}, {"friction", TwoByTwo},
                                  {"bouncyness", Sheet(TwoByTwo.begin(), TwoByTwo.end() - 1)}})},
        {"a column short", Workbook({{"materials", TwoMaterials},
                                     {"friction", {{"pair", "Metal"}, {"note"}, {"Metal", "1"}, {"Wood", "1"}}},
                                     {"bouncyness", TwoByTwo}})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // All cases share one path, so the previous case's file is removed first; otherwise the
        // no-file case would read it.
        remove(path.c_str());
        if (!c.xml.empty())
        {
            ASSERT_TRUE(testenv::WriteFile(path, c.xml));
        }
        // A failed Setup leaves the table that was already loaded in place.
        EXPECT_FALSE(MaterialTable::Setup("data:tables/broken.xml"));
        // still the fixture's table
        ASSERT_EQ(3, MaterialTable::GetNumMaterials());
        // Rubber at type 2 exists only in the fixture's table, because each broken workbook names
        // just Metal and Wood.
        EXPECT_EQ(2, MaterialTable::StringToMaterialType("Rubber"));
        EXPECT_FLOAT_EQ(0.5f, MaterialTable::GetFriction(0, 1));
    }

    // the sound table may be left out: every pair is silent
    ASSERT_TRUE(testenv::WriteFile(path, Workbook({{"materials", TwoMaterials}, {"friction", TwoByTwo},
                                                   {"bouncyness", TwoByTwo}})));
    // A workbook with materials, friction and bouncyness sheets but no sound sheet loads and
    // replaces the fixture's table.
    ASSERT_TRUE(MaterialTable::Setup("data:tables/broken.xml"));
    ASSERT_EQ(2, MaterialTable::GetNumMaterials());
    EXPECT_FLOAT_EQ(3.0f, MaterialTable::GetDensity(0));
    // Wood–Metal reads the Metal row's Wood cell, 0.5, mirrored.
    EXPECT_FLOAT_EQ(0.5f, MaterialTable::GetFriction(1, 0));
    EXPECT_FLOAT_EQ(0.75f, MaterialTable::GetBounce(1, 1));
    EXPECT_STREQ("", MaterialTable::GetCollisionSound(0, 0));
}

TEST_F(PhysicsTest, ShippedTableHoldsTheGamesMaterials)
{
    // Points the data assign at the source tree's data directory, so that Setup with no argument
    // reads the shipped files.
    nFileServer2::Instance()->SetAssign("data", (testenv::SourceDir() + "/data").c_str());
    ASSERT_TRUE(MaterialTable::Setup());
    const int count = MaterialTable::GetNumMaterials();
    for (const char* name : {"Metal", "Wood", "Stone", "Character"})
    {
        SCOPED_TRACE(name);
        const int t = MaterialTable::StringToMaterialType(name);
        ASSERT_NE(-1, t);
        EXPECT_GT(MaterialTable::GetDensity(t), 0.0f);
    }
    // Every ordered pair in the shipped table must give the same positive friction both ways
    // round.
    for (int t0 = 0; t0 < count; t0++)
    {
        for (int t1 = 0; t1 < count; t1++)
        {
            EXPECT_EQ(MaterialTable::GetFriction(t0, t1), MaterialTable::GetFriction(t1, t0));
            EXPECT_GT(MaterialTable::GetFriction(t0, t1), 0.0f);
        }
    }
}

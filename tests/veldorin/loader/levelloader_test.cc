//------------------------------------------------------------------------------
//  Loader::LevelLoader with the entity, environment and navigation-map
//  loaders on the fixture world: the progress lines, the entities made,
//  the merged environment, the levels and maps, and bad level names.
//------------------------------------------------------------------------------
#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "graphics/level.h"
#include "loader/levelloader.h"
#include "loader/navmaploader.h"
#include "physics/materialtable.h"
#include "physics/meshshape.h"
#include "support/veldorin/loadertest.h"
#include "support/veldorin/navmeshes.h"
#include "properties/environmentcollideproperty.h"
#include "properties/environmentgraphicsproperty.h"
#include "properties/graphicsproperty.h"
#include "properties/pathanimproperty.h"
#include "properties/physicsproperty.h"
#include "ui/progressbarwindow.h"

namespace
{
/// every progress text the level load writes
const std::vector<std::string> kProgressLines = {"Query Database...", "Loading game entity *",
                                                 "Loading environment object *", "Loading Navigation Map...",
                                                 "Level Loader Done..."};

/// the class names of the entity's properties, "A,B"
std::string PropertyClasses(Game::Entity* entity)
{
    // Builds a comma-separated list of the entity's property class names in property order: a
    // first name is written bare and each later one after a comma, so two properties give "A,B"
    // and an entity with no properties gives "".
    std::string text;
    for (int i = 0; i < entity->GetNumProperties(); i++)
    {
        text += i ? "," : "";
        // The runtime type name carries its namespace, which is why the tests compare against
        // strings such as "Properties::GraphicsProperty".
        text += entity->GetPropertyAt(i)->GetRtti()->GetName().Get();
    }
    return text;
}
}

// Each test starts with the exported world open, the navigation server open and the log already
// emptied, so its own load is the first thing it sees.
class LevelLoaderTest : public LoaderTest
{
protected:
    void SetUp() override
    {
        // The base fixture's setup runs first, before anything here uses its servers.
        LoaderTest::SetUp();
        this->OpenExportedWorld();
        this->navServer->Open();
        // Drops the lines written while opening, so a later TakeLog holds only what the test's own
        // calls logged.
        this->TakeLog();
    }
    /// the one entity without a GUID: the merged static scenery
    Game::Entity* FindMerged() const
    {
        // Walks the entities in manager order and returns the first one lacking a GUID; nullptr
        // when every entity has one, which the callers' ASSERT_TRUE catches.
        for (int i = 0; i < this->entityManager->GetNumEntities(); i++)
        {
            Game::Entity* entity = this->entityManager->GetEntityAt(i);
            if (!entity->HasAttr(Attr::GUID))
            {
                return entity;
            }
        }
        return nullptr;
    }
};

TEST_F(LevelLoaderTest, LoadingALevelLogsEachStepAndBuildsItsEntities)
{
    // The indicator is opened before the load so the bar window exists and records the load's
    // progress checked below.
    this->loaderServer->OpenProgressIndicator();
    ASSERT_TRUE(this->loaderServer->LoadLevel("stage1"));
    // Filter keeps only the lines matching kProgressLines, where "*" matches the rest of a line;
    // an entity line quotes its id and category and leaves gfx empty when the row has none, as for
    // blue1.
    EXPECT_EQ("Query Database...\n"
              "Loading game entity 'red1' (category='Ship', gfx=ships/fighter)...\n"
              "Loading game entity 'blue1' (category='Ship', gfx=)...\n"
              "Loading environment object 'env/rock'...\n"
              "Loading environment object 'env/wall'...\n"
              "Loading environment object 'env/crate'...\n"
              "Loading environment object 'env/door'...\n"
              "Loading Navigation Map...\n"
              "Level Loader Done...",
              loadertest::Filter(this->TakeLog(), kProgressLines));

    // one entity per placed object, then the merged scenery; trees are left out
    EXPECT_EQ("g1,g2,g6,g7,-", this->Guids());
    // In the GUID list above, "-" stands for the merged entity, which has no GUID.
    Game::Entity* red = this->FindByGuid("g1");
    ASSERT_TRUE(red);
    EXPECT_TRUE(red->IsActive());
    EXPECT_STREQ("Red", red->GetString(Attr::Name).Get());
    EXPECT_STREQ("stage1", red->GetString(Attr::_Level).Get());
    EXPECT_EQ("Properties::GraphicsProperty", PropertyClasses(red));

    // the bar's maximum is the level's number of instance rows
    UI::ProgressBarWindow* window = this->loaderServer->GetProgressWindow();
    // The bar ends at 6 of a maximum of 7, so the progress value does not reach the row count.
    EXPECT_EQ(7, window->GetMaxProgressValue());
    EXPECT_EQ(6, window->GetProgressValue());
    this->loaderServer->CloseProgressIndicator();

    // A successful load leaves a physics level, a graphics level with a root cell, stage1's
    // navigation map and no open database transaction.
    EXPECT_TRUE(this->physicsServer->GetLevel());
    ASSERT_TRUE(this->graphicsServer->GetLevel());
    EXPECT_TRUE(this->graphicsServer->GetLevel()->GetRootCell());
    ASSERT_TRUE(this->navServer->GetMap());
    EXPECT_STREQ("data:nav/stage1.ovx2", this->navServer->GetMap()->GetFileName().Get());
    EXPECT_FALSE(this->dbServer->IsInTransaction());
}

TEST_F(LevelLoaderTest, EnvironmentRowsMergeIntoOneEntityUnlessTheyMove)
{
    // No progress indicator is opened here; the load works without one.
    ASSERT_TRUE(this->loaderServer->LoadLevel("stage1"));

    // rock (text collide mesh) and wall (composite and collide mesh) are scenery
    Game::Entity* merged = this->FindMerged();
    ASSERT_TRUE(merged);
    EXPECT_EQ("Properties::EnvironmentGraphicsProperty,Properties::EnvironmentCollideProperty",
              PropertyClasses(merged));
    EXPECT_FALSE(merged->HasAttr(Attr::Graphics));
    // These casts depend on the property order checked just above: environment graphics first,
    // then collision.
    auto* gfx = static_cast<Properties::EnvironmentGraphicsProperty*>(merged->GetPropertyAt(0));
    auto* collide = static_cast<Properties::EnvironmentCollideProperty*>(merged->GetPropertyAt(1));
    EXPECT_EQ(2, gfx->GetNumGraphicsEntities());
    ASSERT_EQ(2, collide->GetNumShapes());
    // each shape is built from the collide mesh file that exists, of stone
    const int stone = Physics::MaterialTable::StringToMaterialType("Stone");
    ASSERT_NE(-1, stone);
    for (int i = 0; i < 2; i++)
    {
        EXPECT_EQ(Physics::Shape::Mesh, collide->GetShapeAt(i)->GetType());
        EXPECT_EQ(stone, collide->GetShapeAt(i)->GetMaterialType());
    }
    // Shapes follow the rows' order, rock then wall; rock's collide mesh is an o3d2 file, the
    // wall's an ovx2 file.
    EXPECT_STREQ("meshes:env/rock_c_0.o3d2",
                 static_cast<Physics::MeshShape*>(collide->GetShapeAt(0))->GetFilename().Get());
    EXPECT_STREQ("meshes:env/wall_c_0.ovx2",
                 static_cast<Physics::MeshShape*>(collide->GetShapeAt(1))->GetFilename().Get());
    // The wall's shape keeps its placement, shown by a translation of 2 on y.
    EXPECT_EQ(2.0f, collide->GetShapeAt(1)->GetTransform().Translation().y);

    // a composite without a collide mesh is a physics object of its own
    Game::Entity* crate = this->FindByGuid("g6");
    ASSERT_TRUE(crate);
    EXPECT_EQ("Properties::PhysicsProperty,Properties::GraphicsProperty", PropertyClasses(crate));
    EXPECT_STREQ("env/crate", crate->GetString(Attr::Graphics).Get());
    // an animation path wins over a composite
    Game::Entity* door = this->FindByGuid("g7");
    ASSERT_TRUE(door);
    EXPECT_EQ("Properties::GraphicsProperty,Properties::PathAnimProperty", PropertyClasses(door));
    EXPECT_STREQ("data:paths/door.oanim2", door->GetString(Attr::AnimPath).Get());
}

TEST_F(LevelLoaderTest, LevelsOfSceneryOnlyOrOfNoRowsLoad)
{
    // A level holding only scenery yields just the merged entity, shown as "-".
    ASSERT_TRUE(this->loaderServer->LoadLevel("envonly"));
    EXPECT_EQ("-", this->Guids());
    // Entities are cleared between loads so the next Guids lists only the new level's entities.
    this->entityManager->RemoveAllEntities();

    // an empty level still loads: the bar gets a maximum above zero
    this->loaderServer->OpenProgressIndicator();
    ASSERT_TRUE(this->loaderServer->LoadLevel("empty"));
    EXPECT_EQ("", this->Guids());
    // With no rows the maximum is still 1, not 0.
    EXPECT_EQ(1, this->loaderServer->GetProgressWindow()->GetMaxProgressValue());
    this->loaderServer->CloseProgressIndicator();
}

TEST_F(LevelLoaderTest, ASecondLevelReplacesTheLevelsAndKeepsTheMapWithoutItsOwn)
{
    // The old levels and map are kept in Ptrs so they stay valid for comparison after the second
    // load.
    ASSERT_TRUE(this->loaderServer->LoadLevel("stage1"));
    Ptr<Physics::Level> physicsLevel = this->physicsServer->GetLevel();
    Ptr<Graphics::Level> graphicsLevel = this->graphicsServer->GetLevel();
    Ptr<Navigation::Map> map = this->navServer->GetMap();
    this->entityManager->RemoveAllEntities();

    ASSERT_TRUE(this->loaderServer->LoadLevel("stage2"));
    // The first physics level is both replaced and deactivated; stage2 has no navigation row, so
    // stage1's map stays in place.
    EXPECT_NE(physicsLevel.get(), this->physicsServer->GetLevel());
    EXPECT_FALSE(physicsLevel->IsActive());
    EXPECT_NE(graphicsLevel.get(), this->graphicsServer->GetLevel());
    EXPECT_EQ(map.get(), this->navServer->GetMap());
    EXPECT_EQ("g8", this->Guids());
}

TEST_F(LevelLoaderTest, QuotesInLevelNamesAreEscaped)
{
    // A quote in the level name still finds the level and its one entity, g9.
    ASSERT_TRUE(this->loaderServer->LoadLevel("Bob's Level"));
    EXPECT_EQ("g9", this->Guids());
    // The name containing a quote and SQL text is only used as a value: the select below still
    // finds _Entities and its stage1 row.
    EXPECT_TRUE(Loader::NavMapLoader::Load("it's'; DROP TABLE _Entities; --"));
    EXPECT_EQ("lv1", this->Select("SELECT GUID FROM _Entities WHERE Id='stage1'"));
}

TEST_F(LevelLoaderTest, BadLevelsAndMapsAreFatal)
{
    // The expected messages are regular expressions, so the parentheses are escaped; a level that
    // is missing, even with a quote in its name, gives the not-found error.
    EXPECT_OSTREL_FATAL(this->loaderServer->LoadLevel("nowhere"),
                        "LevelLoader::Load\\(\\): level 'nowhere' not found in world database!");
    EXPECT_OSTREL_FATAL(this->loaderServer->LoadLevel("O'Neil"),
                        "LevelLoader::Load\\(\\): level 'O'Neil' not found in world database!");
    // Adding a second '.Levels' template row for stage2 makes the lookup ambiguous, which is
    // fatal.
    EXPECT_OSTREL_FATAL(
        {
            this->Select("INSERT INTO _Entities (_Type, _Category, Id, GUID) VALUES "
                         "('TEMPLATE', '.Levels', 'stage2', 'lv7')");
            this->loaderServer->LoadLevel("stage2");
        },
        "LevelLoader::Load\\(\\): more then one level 'stage2' in world database!");
    // The broken level's navigation row names a file that does not exist.
    EXPECT_OSTREL_FATAL(this->loaderServer->LoadLevel("broken"), "Map: Failed to open file 'data:nav/missing.ovx2'!");
    // a mesh that gives no usable graph: one quad
    EXPECT_OSTREL_FATAL(
        {
            testenv::WriteFile(this->dataDir + "/nav/quad.ovx2", meshfiles::Ovx2(navmeshes::Grid(1, 1)));
            this->Select("UPDATE _Navigation SET File='data:nav/quad.ovx2' WHERE _Level='broken'");
            this->loaderServer->LoadLevel("broken");
        },
        "NavigationMapStreamParser::Parse\\(\\): failed load load nav mesh 'data:nav/quad.ovx2'!");
    // a row edited to name no mesh: the loader's text, after a line naming the level
    EXPECT_OSTREL_FATAL(
        {
            this->Select("UPDATE _Navigation SET File='' WHERE _Level='broken'");
            this->loaderServer->LoadLevel("broken");
        },
        "the navigation map of level 'broken' names no mesh file!.*"
        "NavigationMapStreamParser::Parse\\(\\): failed load load nav mesh ''!");
}

// None of these four values is a non-empty category and object joined by a slash; each must stop
// the load with an error naming the row g4, the level and the value.
TEST_F(LevelLoaderTest, AnEnvironmentRowWhoseGraphicsIsNoCategoryAndObjectIsFatalAndNamed)
{
    for (const char* graphics : {"rock", "", "/rock/", "//"})
    {
        SCOPED_TRACE(graphics);
        // Each pass rewrites g4's Graphics column before the load, so every value is tried on its
        // own.
        EXPECT_OSTREL_FATAL(
            {
                this->Select((std::string("UPDATE _Entities SET Graphics='") + graphics + "' WHERE GUID='g4'").c_str());
                this->loaderServer->LoadLevel("stage1");
            },
            std::string("Loader::EnvironmentLoader: the environment object 'g4' of level 'stage1' names the graphics '") +
                graphics + "', which is no 'category/object'!");
    }
}

TEST_F(LevelLoaderTest, ALevelWithoutANavigationRowGetsStraightPaths)
{
    // stage2 has no navigation row, so no map is loaded and MakePath returns just the start and
    // end points.
    ASSERT_TRUE(this->loaderServer->LoadLevel("stage2"));
    EXPECT_FALSE(this->navServer->GetMap());
    Ptr<Navigation::Path3D> path = this->navServer->MakePath(vector3(1, 0, 2), vector3(5, 0, 6));
    ASSERT_EQ(2, path->GetNumPoints());
    EXPECT_EQ(vector3(1, 0, 2), path->GetPoint(0));
    EXPECT_EQ(vector3(5, 0, 6), path->GetPoint(1));

    // stage1's fan: six spokes and the hub
    this->entityManager->RemoveAllEntities();
    ASSERT_TRUE(this->loaderServer->LoadLevel("stage1"));
    ASSERT_TRUE(this->navServer->GetMap());
    // Loading stage1 afterwards brings its map in: seven nodes, six spokes around a hub.
    EXPECT_EQ(7, this->navServer->GetMap()->GetNumNodes());
}

TEST_F(LevelLoaderTest, AWorldWithoutNavigationDataHasNoMaps)
{
    // With the whole navigation table gone the load still succeeds, with no map.
    this->Select("DROP TABLE _Navigation");
    ASSERT_TRUE(this->loaderServer->LoadLevel("stage1"));
    EXPECT_FALSE(this->navServer->GetMap());
}

TEST_F(LevelLoaderTest, ARowTheFactoryCannotMakeIsSkipped)
{
    // A row in stage2 whose category 'Unknown' the factory cannot make is logged as skipped, and
    // only g8 is built.
    this->Select("INSERT INTO _Entities (_Type, _Category, Id, GUID, _Level) VALUES "
                 "('INSTANCE', 'Unknown', 'odd1', 'g13', 'stage2')");
    ASSERT_TRUE(this->loaderServer->LoadLevel("stage2"));
    EXPECT_EQ("g8", this->Guids());
    EXPECT_EQ("Loader::EntityLoader::Load(): row 1 (category 'Unknown') skipped!",
              loadertest::Filter(this->TakeLog(), {"Loader::EntityLoader::Load()*"}));
}

/*
 * Sets up a loaded game world for loader tests. It opens a foundation with engine recorders on a
 * render-path data tree and gives each test fresh folders for "user:", "export:", "data:",
 * "meshes:", "physics:" and "gfxlib:", filled with the files the level rows name. A SQL database
 * at "export:db/world.db3" gets an "_Entities" table of levels, one template and instances, plus a
 * "_Navigation" table. The world's layers then open, a "Game" state handler that prints around
 * loading is installed, and the game features are opened. MakeWorld runs before the world opens;
 * TearDown removes entities, stops the game, clears both levels and drops every Ptr before closing
 * the world and expecting no live objects. Helpers filter the captured log, format attribute text,
 * find entities by GUID and run SELECTs.
 */
#include "support/veldorin/loadertest.h"
#include "support/veldorin/recorders.h"

#include "attr/attributes.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "loader/entityloader.h"
#include "loader/environmentloader.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlserver.h"
#include "support/sqlkernel.h"
#include "support/testenv.h"
#include "support/veldorin/datatree.h"
#include "support/veldorin/navmeshes.h"

#include <cstdio>

// Registers the handler under Application::StateHandler, so TestStateHandler::Create() works in
// SetUp.
VL_IMPLEMENT_CLASS(loadertest::TestStateHandler, Application::StateHandler)

namespace loadertest
{
// These print into the captured log, so a test can see where the loader's before and after hooks
// fall among the other log lines.
void TestStateHandler::OnLoadBefore()
{
    n_log_print("OnLoadBefore\n");
}

void TestStateHandler::OnLoadAfter()
{
    n_log_print("OnLoadAfter\n");
}

// Keeps the lines that match any pattern, in text order, each line at most once because of the
// break. A pattern ending in '*' matches lines that begin with the rest of it, so "*" alone keeps
// every line; any other pattern must equal the whole line. A final newline adds no empty line.
// Kept lines are joined with '\n', with no trailing newline. For example,
// "OnLoadBefore\nload\nOnLoadAfter\n" with {"OnLoad*"} gives "OnLoadBefore\nOnLoadAfter".
std::string Filter(const std::string& text, const std::vector<std::string>& patterns)
{
    std::string result;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        for (const std::string& pattern : patterns)
        {
            const bool isPrefix = !pattern.empty() && (pattern.back() == '*');
            // A line shorter than the prefix compares unequal and does not match.
            const bool match = isPrefix ? (line.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0)
                                        : (line == pattern);
            if (match)
            {
                result += result.empty() ? "" : "\n";
                result += line;
                break;
            }
        }
        start = end + 1;
    }
    return result;
}

// Uses nString's own vector form, so the text stored in a row matches what nString formatting
// produces.
std::string Vector3Text(float x, float y, float z)
{
    nString text;
    text.SetVector3(vector3(x, y, z));
    return text.Get();
}

// A default matrix44 moved by Translate; only the translation part depends on the arguments.
std::string TransformText(float x, float y, float z)
{
    matrix44 m;
    m.Translate(vector3(x, y, z));
    nString text;
    text.SetMatrix44(m);
    return text.Get();
}
}

using loadertest::TransformText;
using loadertest::Vector3Text;

//------------------------------------------------------------------------------
//  Fixture
//------------------------------------------------------------------------------
void LoaderTest::SetUp()
{
    // OnMapInput is empty, so the only input mapping is the one the hook at SetInputMappingHook
    // adds.
    const std::string home = datatree::MakeRenderPathHome("proc OnMapInput {} {}\n");
    this->foundation = new Foundation::Server(datatree::kVendor, datatree::kApp, "Kryvane Episode I - 1.0.0");
    nFileServer2* fileServer = nFileServer2::Instance();
    fileServer->SetAssign("home", home.c_str());
    // The engine recorders must be installed before Open to take the place of the engine's
    // servers.
    recorders::UseEngineRecorders(this->foundation);
    ASSERT_TRUE(this->foundation->Open());
    // The handler is set after Open, so Open's own output is not captured.
    nKernelServer::Instance()->SetLogHandler(&this->capture);

    // every test gets its own user folder and data
    fileServer = nFileServer2::Instance();
    this->userDir = testenv::MakeTempDir("user");
    this->exportDir = testenv::MakeTempDir("export");
    this->dataDir = testenv::MakeTempDir("data");
    const std::string meshDir = testenv::MakeTempDir("meshes");
    const std::string physicsDir = testenv::MakeTempDir("physics");
    const std::string gfxlibDir = testenv::MakeTempDir("gfxlib");
    fileServer->SetAssign("user", this->userDir.c_str());
    fileServer->SetAssign("export", this->exportDir.c_str());
    fileServer->SetAssign("data", this->dataDir.c_str());
    fileServer->SetAssign("meshes", meshDir.c_str());
    fileServer->SetAssign("physics", physicsDir.c_str());
    fileServer->SetAssign("gfxlib", gfxlibDir.c_str());
    // the device's base effects, read when the display opens
    fileServer->SetAssign("shaders", (testenv::SourceDir() + "/data/shaders/").c_str());

    testenv::WriteFile(this->dataDir + "/tables/blueprints.xml",
                       "<?xml version=\"1.0\"?>\n"
                       "<BluePrints>\n"
                       "  <Entity type=\"Ship\" cppclass=\"Entity\"><Property type=\"GraphicsProperty\"/></Entity>\n"
                       "</BluePrints>\n");
    testenv::WriteFile(this->dataDir + "/messageoftheday.txt", "Fly safe!\nsecond line\n");
    // the environment's collide shapes are of "Stone"
    testenv::WriteFile(this->dataDir + "/tables/materials.xml",
                       testenv::ReadFile(testenv::SourceDir() + "/data/tables/materials.xml"));
    // Only "stage1" gets a navigation mesh here; the "broken" level's navigation row points to a
    // file that is never written.
    testenv::WriteFile(this->dataDir + "/nav/stage1.ovx2", meshfiles::Ovx2(navmeshes::Fan(6)));
    testenv::WriteFile(meshDir + "/env/rock_c_0.o3d2", "");
    testenv::WriteFile(meshDir + "/env/wall_c_0.ovx2", "");
    testenv::WriteFile(physicsDir + "/env/wall.xml", "");
    testenv::WriteFile(physicsDir + "/env/crate.xml", "");
    testenv::WriteFile(physicsDir + "/env/door.xml", "");
    // the door's path: it stands still, turned by nothing
    testenv::WriteFile(this->dataDir + "/paths/door.oanim2",
                       "type oanim2\nnumgroups 1\nnumkeys 1\ngroup 2 0 1 1 1 0 repeat\n"
                       "curve linear 0 1 0 0 0 0\ncurve quat -1 0 0 0 0 1\nkey 1 2 3 0\n");
    // the graphics the level rows name: one transform node each
    for (const char* resource : {"env/rock", "env/wall", "env/crate", "env/door", "ships/fighter", "trees/pine"})
    {
        testenv::WriteFile(gfxlibDir + "/" + resource + ".o2", datatree::ObjectFile("ntransformnode"));
    }
    // The database file is written before any layer opens.
    this->MakeWorld();

    typedef Application::Subsystems S;
    // The hook adds "mousePosition" when the input layer sets up its mappings, in place of
    // anything from the start-up script.
    this->world.Subsystems().SetInputMappingHook(
        []() { Input::Server::Instance()->AddMapping("mousePosition", "mouse0:position"); });
    this->world.Open(S::MessageLayer | S::InputLayer | S::PhysicsLayer | S::GraphicsLayer | S::UiLayer |
                         S::NavigationLayer | S::DatabaseLayer | S::LoaderLayer,
                     nullptr);
    this->app = this->world.GetApp();
    // The handler must be added before SetState can switch to "Game". The game features open only
    // after the state is set.
    Ptr<loadertest::TestStateHandler> handler = loadertest::TestStateHandler::Create();
    handler->SetName("Game");
    this->app->AddStateHandler(handler);
    this->app->SetState("Game");
    this->world.OpenGameFeatures(S::EntityManagerBit | S::SaveGameManagerBit | S::SetupManagerBit |
                                 S::FactoryManagerBit);

    Application::Subsystems& subsystems = this->world.Subsystems();
    this->msgServer = subsystems.GetMessageServer();
    this->inputServer = subsystems.GetInputServer();
    this->physicsServer = subsystems.GetPhysicsServer();
    this->graphicsServer = subsystems.GetGraphicsServer();
    this->uiServer = subsystems.GetUiServer();
    this->navServer = subsystems.GetNavigationServer();
    this->dbServer = subsystems.GetDbServer();
    this->gameServer = subsystems.GetGameServer();
    this->entityManager = subsystems.GetEntityManager();
    this->saveGameManager = subsystems.GetSaveGameManager();
    this->setupManager = subsystems.GetSetupManager();
    this->factoryManager = subsystems.GetFactoryManager();
    this->loaderServer = subsystems.GetLoaderServer();
    // Clears the set-up output, so each test starts with an empty log; the undefined-assign check
    // still runs on it.
    this->TakeLog();
}

void LoaderTest::TearDown()
{
    // There is nothing to undo when SetUp never created the foundation.
    if (!this->foundation)
    {
        return;
    }
    if (this->world.IsOpen())
    {
        // Entities go first and the game stops before the levels are cleared. Every fixture Ptr is
        // then dropped before world.Close, so the live-object count can reach zero.
        this->entityManager->RemoveAllEntities();
        if (this->gameServer->IsStarted())
        {
            this->gameServer->Stop();
        }
        this->physicsServer->SetLevel(nullptr);
        this->graphicsServer->SetLevel(nullptr);
        this->factoryManager = nullptr;
        this->setupManager = nullptr;
        this->saveGameManager = nullptr;
        this->entityManager = nullptr;
        this->gameServer = nullptr;
        this->uiServer = nullptr;
        this->loaderServer = nullptr;
        this->navServer = nullptr;
        this->graphicsServer = nullptr;
        this->physicsServer = nullptr;
        this->inputServer = nullptr;
        this->dbServer = nullptr;
        this->msgServer = nullptr;
        this->app = nullptr;
        this->world.Close();
        EXPECT_EQ(0, Foundation::RefCounted::GetNumLiveObjects());
    }
    // Runs the undefined-assign check on the test's final output.
    this->TakeLog();
    this->foundation->Close();
    delete this->foundation;
    this->foundation = nullptr;
}

// The old file is removed first so rows from an earlier test cannot remain. withStartLevel changes
// only stage1's StartLevel cell. Each row lists one value per column, in the columns' order.
void LoaderTest::MakeWorld(bool withStartLevel)
{
    const std::string dbFile = this->exportDir + "/db/world.db3";
    remove(dbFile.c_str());
    nFileServer2::Instance()->MakePath("export:db");
    nSqlDatabase* db = nSqlServer::Instance()->NewDatabase("export:db/world.db3");
    ASSERT_TRUE(db);

    const std::vector<std::string> columns = {"_Type", "_Category", "Id", "GUID", "_Level", "StartLevel",
                                              "Center", "Extents", "Name", "Graphics", "Transform", "AnimPath"};
    const std::string box = Vector3Text(0.0f, 0.0f, 0.0f);
    const std::string size = Vector3Text(100.0f, 50.0f, 100.0f);
    const std::string at = TransformText(1.0f, 2.0f, 3.0f);
    const char* start = withStartLevel ? "true" : "false";
    const std::vector<std::vector<std::string>> rows = {
        {"TEMPLATE", ".Levels", "stage1", "lv1", "", start, box, size, "", "", "", ""},
        {"TEMPLATE", ".Levels", "stage2", "lv2", "", "false", box, size, "", "", "", ""},
        {"TEMPLATE", ".Levels", "Bob's Level", "lv3", "", "false", box, size, "", "", "", ""},
        {"TEMPLATE", ".Levels", "empty", "lv4", "", "false", box, size, "", "", "", ""},
        {"TEMPLATE", ".Levels", "envonly", "lv5", "", "false", box, size, "", "", "", ""},
        {"TEMPLATE", ".Levels", "broken", "lv6", "", "false", box, size, "", "", "", ""},
        {"TEMPLATE", "Ship", "fighter", "t1", "", "", "", "", "Fighter", "ships/fighter", "", ""},
        {"INSTANCE", "Ship", "red1", "g1", "stage1", "", "", "", "Red", "ships/fighter", at, ""},
        {"INSTANCE", "Ship", "blue1", "g2", "stage1", "", "", "", "Blue", "", at, ""},
        {"INSTANCE", "Tree", "", "g3", "stage1", "", "", "", "", "trees/pine", at, ""},
        {"INSTANCE", "_Environment", "", "g4", "stage1", "", "", "", "", "env/rock", at, ""},
        {"INSTANCE", "_Environment", "", "g5", "stage1", "", "", "", "", "env/wall", at, ""},
        {"INSTANCE", "_Environment", "", "g6", "stage1", "", "", "", "", "env/crate", at, ""},
        {"INSTANCE", "_Environment", "", "g7", "stage1", "", "", "", "", "env/door", at, "data:paths/door.oanim2"},
        {"INSTANCE", "Ship", "green1", "g8", "stage2", "", "", "", "Green", "ships/fighter", at, ""},
        {"INSTANCE", "Ship", "bob1", "g9", "Bob's Level", "", "", "", "Bob", "ships/fighter", at, ""},
        {"INSTANCE", "Tree", "", "g10", "envonly", "", "", "", "", "trees/pine", at, ""},
        {"INSTANCE", "_Environment", "", "g11", "envonly", "", "", "", "", "env/rock", at, ""},
        {"INSTANCE", "Ship", "lost1", "g12", "broken", "", "", "", "Lost", "ships/fighter", at, ""},
    };
    nArray<nString> names;
    for (const std::string& column : columns)
    {
        names.Append(column.c_str());
    }
    // A failing ASSERT returns from MakeWorld, which leaves the remaining tables unwritten.
    ASSERT_TRUE(db->CreateTable("_Entities", names, "GUID"));
    for (const std::vector<std::string>& values : rows)
    {
        nSqlRow row;
        for (size_t c = 0; c < columns.size(); c++)
        {
            // An empty value leaves the column unset, so it reads back as NULL; templates and
            // levels, for example, have no _Level.
            if (!values[c].empty())
            {
                row.Set(columns[c].c_str(), values[c].c_str());
            }
        }
        db->InsertRow("_Entities", row);
    }

    nArray<nString> navColumns;
    navColumns.Append("_Level");
    navColumns.Append("File");
    ASSERT_TRUE(db->CreateTable("_Navigation", navColumns, ""));
    const char* navRows[][2] = {{"stage1", "data:nav/stage1.ovx2"}, {"broken", "data:nav/missing.ovx2"}};
    for (const auto& navRow : navRows)
    {
        nSqlRow row;
        row.Set("_Level", navRow[0]);
        row.Set("File", navRow[1]);
        db->InsertRow("_Navigation", row);
    }
    // Drops this function's handle to the database; OpenExportedWorld later opens the same file
    // through the db server.
    db->Release();
}

// Points the db server at the file MakeWorld wrote and opens it; Select needs this first.
void LoaderTest::OpenExportedWorld()
{
    this->dbServer->SetDatabaseFilename("export:db/world.db3");
    ASSERT_TRUE(this->dbServer->Open());
}

std::string LoaderTest::TakeLog()
{
    std::string text = this->capture.text;
    this->capture.text.clear();
    // the world defines what the game's data defines
    EXPECT_EQ("", testenv::UndefinedAssigns(text)) << "undefined assigns in the loader world's log";
    return text;
}

// Walks the manager's entities in order and returns the first whose GUID equals the string.
// Entities without a GUID are skipped, and nullptr is returned when none matches.
Game::Entity* LoaderTest::FindByGuid(const char* guid) const
{
    for (int i = 0; i < this->entityManager->GetNumEntities(); i++)
    {
        Game::Entity* entity = this->entityManager->GetEntityAt(i);
        if (entity->HasAttr(Attr::GUID) && (entity->GetString(Attr::GUID) == guid))
        {
            return entity;
        }
    }
    return nullptr;
}

// Lists GUIDs in the manager's order, with "-" for an entity without one, for example "g1,-,g3";
// no entities gives "".
std::string LoaderTest::Guids() const
{
    std::string text;
    for (int i = 0; i < this->entityManager->GetNumEntities(); i++)
    {
        Game::Entity* entity = this->entityManager->GetEntityAt(i);
        text += text.empty() ? "" : ",";
        text += entity->HasAttr(Attr::GUID) ? entity->GetString(Attr::GUID).Get() : "-";
    }
    return text;
}

// Runs on the db server's open database, with the format of sqlkernel::Select.
std::string LoaderTest::Select(const char* sql) const
{
    return sqlkernel::Select(this->dbServer->GetSqlDatabase(), sql);
}

// Expands the path's assigns, so "export:db/world.db3" gives the file under this test's export
// folder.
std::string LoaderTest::Native(const nString& path)
{
    return nFileServer2::Instance()->ManglePath(path).Get();
}

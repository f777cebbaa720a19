//------------------------------------------------------------------------------
//  Level loading: one level of 1000 instance rows read from the world
//  database and turned into entities, in milliseconds per level; the
//  "per_entity" counter gives the time per row. Game entities (one entity
//  per row through the factory manager) and static scenery (all rows merged
//  into one entity) are measured apart, each with the loading screen closed
//  ("open:0": the load alone) and open ("open:1": one loading frame a
//  step, as the game draws them, here on the null device). Removing the
//  entities again between loads is not timed. The user folders go to a
//  temporary folder.
//
//  Beside each load runs a raw program of our own: the same rows read with
//  SQLite's own calls through a statement prepared once, every cell copied
//  out and the cells that hold numbers (the transform's 16, a centre's and
//  extents' 3) read into floats, as the load turns them into matrices and
//  vectors; "ratio" is the load's CPU time over the raw read's.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include "application/app.h"
#include "application/statehandler.h"
#include "db/server.h"
#include "file/nfileserver2.h"
#include "foundation/server.h"
#include "game/server.h"
#include "graphics/server.h"
#include "input/server.h"
#include "kernel/nkernelserver.h"
#include "loader/entityloader.h"
#include "loader/environmentloader.h"
#include "loader/server.h"
#include "support/benchhome.h"
#include "support/sidebyside.h"
#include "support/veldorin/datatree.h"
#include "support/veldorin/testworld.h"
#include "managers/entitymanager.h"
#include "managers/factorymanager.h"
#include "managers/savegamemanager.h"
#include "managers/setupmanager.h"
#include "message/server.h"
#include "navigation/server.h"
#include "physics/server.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlserver.h"
#include "ui/progressbarwindow.h"
#include "ui/server.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const int NumRows = 1000;

void WriteFile(const fs::path& path, const std::string& contents)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

class BenchStateHandler : public Application::StateHandler
{
public:
    const Foundation::Rtti* GetRtti() const override { return &Application::StateHandler::RTTI; }
};

/// the servers and managers of a level load, on a world with the levels
/// "ships" (game entities) and "scenery" (static environment objects)
struct World
{
    World()
    {
        root = benchhome::Make();
        WriteFile(root / "home/data/scripts/startup.tcl",
                  "proc OnStartup {} {}\nproc OnShutdown {} {}\nproc OnGraphicsStartup {} { " +
                      datatree::UseRenderPath("home:renderpath.xml") +
                      " }\n"
                      "proc OnGraphicsShutdown {} {}\nproc OnMapInput {} {}\n");
        WriteFile(root / "home/renderpath.xml", datatree::RenderPathXml());
        WriteFile(root / "gfxlib/env/rock.o2", datatree::ObjectFile("ntransformnode"));
        WriteFile(root / "data/tables/blueprints.xml",
                  "<BluePrints><Entity type=\"Ship\" cppclass=\"Entity\"/></BluePrints>\n");
        WriteFile(root / "physics/dummy.xml", "");
        fs::create_directories(root / "export/db");
        fs::create_directories(root / "meshes");
        fs::create_directories(root / "user");

        foundation = new Foundation::Server("t81m6 software", "Kryvane Episode I", "Loader Bench");
        nFileServer2::Instance()->SetAssign("home", (root / "home").c_str());
        foundation->Open();
        nFileServer2* fileServer = nFileServer2::Instance();
        for (const char* assign : {"user", "export", "data", "meshes", "physics", "gfxlib"})
        {
            fileServer->SetAssign(assign, (root / assign).c_str());
        }
        fileServer->SetAssign("shaders", OSTREL_SOURCE_DIR "/data/shaders/");
        this->MakeDatabase();

        typedef Application::Subsystems S;
        world.Subsystems().SetInputMappingHook(
            []() { Input::Server::Instance()->AddMapping("mousePosition", "mouse0:position"); });
        world.Open(S::MessageLayer | S::InputLayer | S::PhysicsLayer | S::GraphicsLayer | S::UiLayer |
                       S::NavigationLayer | S::DatabaseLayer | S::LoaderLayer,
                   nullptr);
        Ptr<BenchStateHandler> handler = new BenchStateHandler;
        handler->SetName("Game");
        world.GetApp()->AddStateHandler(handler);
        world.GetApp()->SetState("Game");
        Application::Subsystems& subsystems = world.Subsystems();
        subsystems.GetNavigationServer()->Open();
        subsystems.GetDbServer()->SetDatabaseFilename("export:db/world.db3");
        subsystems.GetDbServer()->Open();
        world.OpenGameFeatures(S::EntityManagerBit | S::FactoryManagerBit);
        entityManager = subsystems.GetEntityManager();
        loaderServer = subsystems.GetLoaderServer();
        physicsServer = subsystems.GetPhysicsServer();
        graphicsServer = subsystems.GetGraphicsServer();
        // the progress texts would flood the output
        nKernelServer::Instance()->SetLogHandler(&silent);
    }

    ~World()
    {
        nKernelServer::Instance()->SetLogHandler(0);
        if (loaderServer->GetProgressWindow()->IsOpen())
        {
            loaderServer->CloseProgressIndicator();
        }
        entityManager->RemoveAllEntities();
        physicsServer->SetLevel(nullptr);
        graphicsServer->SetLevel(nullptr);
        world.Close();
        foundation->Close();
        delete foundation;
        fs::remove_all(root);
    }

    void MakeDatabase()
    {
        nSqlDatabase* db = nSqlServer::Instance()->NewDatabase("export:db/world.db3");
        const char* columns[] = {"_Type", "_Category", "Id", "GUID", "_Level", "Center", "Extents", "Graphics",
                                 "Transform"};
        nArray<nString> names;
        for (const char* column : columns)
        {
            names.Append(column);
        }
        db->CreateTable("_Entities", names, "GUID");
        nString center;
        center.SetVector3(vector3(0.0f, 0.0f, 0.0f));
        nString extents;
        extents.SetVector3(vector3(500.0f, 100.0f, 500.0f));
        nString transform;
        transform.SetMatrix44(matrix44());
        db->BeginTransaction();
        for (const char* level : {"ships", "scenery"})
        {
            nSqlRow row;
            row.Set("_Type", "TEMPLATE");
            row.Set("_Category", ".Levels");
            row.Set("Id", level);
            row.Set("GUID", level);
            row.Set("Center", center);
            row.Set("Extents", extents);
            db->InsertRow("_Entities", row);
        }
        for (int i = 0; i < 2 * NumRows; i++)
        {
            const bool ship = i < NumRows;
            nString guid;
            guid.Format("g%d", i);
            nSqlRow row;
            row.Set("_Type", "INSTANCE");
            row.Set("_Category", ship ? "Ship" : "_Environment");
            row.Set("Id", guid);
            row.Set("GUID", guid);
            row.Set("_Level", ship ? "ships" : "scenery");
            row.Set("Graphics", ship ? "ships/fighter" : "env/rock");
            row.Set("Transform", transform);
            db->InsertRow("_Entities", row);
        }
        db->EndTransaction();
        nArray<nString> navColumns;
        navColumns.Append("_Level");
        navColumns.Append("File");
        db->CreateTable("_Navigation", navColumns, "");
        db->Release();
    }

    fs::path root;
    nLogHandler silent;
    Foundation::Server* foundation = nullptr;
    testworld::World world;
    Physics::Server* physicsServer = nullptr;
    Graphics::Server* graphicsServer = nullptr;
    Managers::EntityManager* entityManager = nullptr;
    Loader::Server* loaderServer = nullptr;
};

/// the level's instance rows read with SQLite alone, on a connection of
/// its own, each cell copied into a reused row of strings and the cells of
/// the columns that hold numbers (the transform, the centre and extents)
/// read into floats, as a level needs them
class RawLevelRead
{
public:
    RawLevelRead(const fs::path& file, const char* level)
    {
        sqlite3_open_v2(file.c_str(), &this->db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(this->db, "SELECT * FROM _Entities WHERE _Type='INSTANCE' AND _Level=?", -1, &this->stmt,
                           nullptr);
        sqlite3_bind_text(this->stmt, 1, level, -1, SQLITE_STATIC);
        const int numColumns = sqlite3_column_count(this->stmt);
        this->numbers.resize(size_t(numColumns), 0);
        for (int c = 0; c < numColumns; c++)
        {
            const std::string name = sqlite3_column_name(this->stmt, c);
            this->numbers[size_t(c)] = "Transform" == name ? 16 : ("Center" == name || "Extents" == name) ? 3 : 0;
        }
    }
    ~RawLevelRead()
    {
        sqlite3_finalize(this->stmt);
        sqlite3_close(this->db);
    }

    int Read()
    {
        int rows = 0;
        const int numColumns = sqlite3_column_count(this->stmt);
        this->cells.resize(size_t(numColumns));
        while (SQLITE_ROW == sqlite3_step(this->stmt))
        {
            for (int c = 0; c < numColumns; c++)
            {
                const unsigned char* text = sqlite3_column_text(this->stmt, c);
                this->cells[size_t(c)].assign(text ? reinterpret_cast<const char*>(text) : "");
                if (text && this->numbers[size_t(c)] > 0)
                {
                    ReadFloats(this->cells[size_t(c)], this->numbers[size_t(c)], this->values);
                }
            }
            rows++;
        }
        sqlite3_reset(this->stmt);
        return rows;
    }

    /// the last row's numbers
    const float* Values() const { return this->values; }

private:
    /// count numbers separated by commas and blanks, each as the database
    /// writes them ("-12.345678"): digits into an integer, then scaled
    static void ReadFloats(const std::string& text, int count, float* out)
    {
        static const double scales[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
        const char* p = text.c_str();
        for (int i = 0; i < count && *p; i++)
        {
            while (*p == ',' || *p == ' ' || *p == '\t')
            {
                p++;
            }
            const bool negative = '-' == *p;
            p += negative ? 1 : 0;
            int64_t digits = 0;
            while (*p >= '0' && *p <= '9')
            {
                digits = digits * 10 + (*p++ - '0');
            }
            int decimals = 0;
            if ('.' == *p)
            {
                for (p++; *p >= '0' && *p <= '9' && decimals < 9; p++, decimals++)
                {
                    digits = digits * 10 + (*p - '0');
                }
            }
            const double value = double(digits) / scales[decimals];
            out[i] = float(negative ? -value : value);
        }
    }

    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::vector<std::string> cells;
    /// the numbers a column holds, 0 for text
    std::vector<int> numbers;
    float values[16] = {};
};

/// the window open: every step draws a frame of the loading screen
void LoadLevel(benchmark::State& state, const char* level, bool loadingScreen)
{
    World world;
    if (loadingScreen)
    {
        world.loaderServer->OpenProgressIndicator();
    }
    for (auto _ : state)
    {
        world.loaderServer->SetMaxProgressValue(1);
        world.loaderServer->LoadLevel(level);
        state.PauseTiming();
        world.entityManager->RemoveAllEntities();
        state.ResumeTiming();
    }
    state.counters["per_entity"] =
        benchmark::Counter(NumRows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    RawLevelRead raw(world.root / "export/db/world.db3", level);
    sidebyside::Report(
        state,
        [&] {
            world.loaderServer->SetMaxProgressValue(1);
            world.loaderServer->LoadLevel(level);
        },
        [&] {
            benchmark::DoNotOptimize(raw.Read());
            benchmark::DoNotOptimize(raw.Values()[0]);
        },
        1, 5, [&] { world.entityManager->RemoveAllEntities(); });
}

void BM_LoadLevelOfGameEntities(benchmark::State& state)
{
    LoadLevel(state, "ships", state.range(0) != 0);
}

void BM_LoadLevelOfStaticScenery(benchmark::State& state)
{
    LoadLevel(state, "scenery", state.range(0) != 0);
}
}

BENCHMARK(BM_LoadLevelOfGameEntities)->ArgName("open")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLevelOfStaticScenery)->ArgName("open")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

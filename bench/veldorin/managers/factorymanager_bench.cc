//------------------------------------------------------------------------------
//  Managers::FactoryManager: finding one template among 1000 in the cached
//  template rows, and making 1000 entities from a three-property blueprint.
//  New GUIDs run beside a raw program of our own that asks libuuid for each
//  one; "ratio" is the factory's CPU time over libuuid's.
//------------------------------------------------------------------------------
#include "support/entitytable.h"
#include "support/sidebyside.h"

#include "application/app.h"
#include "attr/attributes.h"
#include "db/server.h"
#include "file/nfileserver2.h"
#include "game/entity.h"
#include "game/property.h"
#include "kernel/nkernelserver.h"
#include "managers/factorymanager.h"
#include "package/ostrel2package.h"
#include "support/testenv.h"
#include "support/veldorin/testworld.h"
#include "message/server.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlrow.h"

#include <benchmark/benchmark.h>
#include <uuid/uuid.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Properties
{
// A property with no behaviour of its own; the blueprint written by BenchWorld names it three
// times as a Property type, so each "Ship" entity gets three of these.
class FactoryBenchProperty : public Game::Property
{
    VL_DECLARE_FACTORY(FactoryBenchProperty)
public:
    virtual ~FactoryBenchProperty() {}
};
}
VL_IMPLEMENT_FACTORY(Properties::FactoryBenchProperty, Game::Property)

namespace
{
/// the test's own creatable classes, once per process
void RegisterBenchClasses()
{
    // The class is registered only when AddModule accepts "factorybench". Every BenchWorld calls
    // this function, but the class is registered only on a call where the add succeeds.
    Foundation::Factory* factory = Foundation::Factory::Instance();
    if (factory->AddModule("factorybench"))
    {
        Properties::FactoryBenchProperty::RegisterWithFactory(factory);
    }
}
}

namespace
{
/// the servers a factory manager needs, a blueprint "Ship" of three
/// properties and a world of numTemplates "Ship" templates
class BenchWorld
{
public:
    // The order matters. The kernel starts first. The blueprints file is written and the "data"
    // assign is pointed at its directory before the layers open. The database is opened and seeded
    // before the factory manager feature is opened, since activating the feature reads both.
    explicit BenchWorld(int numTemplates)
    {
        RegisterBenchClasses();
        typedef Application::Subsystems S;
        this->world.StartKernel();
        const std::string dir = testenv::MakeTempDir("factorybench");
        testenv::WriteFile(dir + "/tables/blueprints.xml",
                           "<BluePrints><Entity type=\"Ship\" cppclass=\"Entity\">"
                           "<Property type=\"FactoryBenchProperty\"/><Property type=\"FactoryBenchProperty\"/>"
                           "<Property type=\"FactoryBenchProperty\"/></Entity></BluePrints>");
        // From here on, a path under data: names the temporary directory, so the blueprints file
        // written above sits under data:tables.
        nFileServer2::Instance()->SetAssign("data", dir.c_str());
        this->world.Open(S::MessageLayer | S::DatabaseLayer);
        this->dbServer = this->world.Subsystems().GetDbServer();
        this->dbServer->SetDatabaseFilename("export:world.db3");
        this->dbServer->Open();
        this->Seed(numTemplates);
        // activating reads the blueprints and the templates
        this->world.OpenGameFeatures(S::FactoryManagerBit);
    }
    ~BenchWorld()
    {
        this->world.Close();
    }

    Managers::FactoryManager* GetFactory() const { return this->world.Subsystems().GetFactoryManager(); }

private:
    // Writes numTemplates rows; the lambda gives the text for each (row, column) cell.
    void Seed(int numTemplates)
    {
        entitytable::Seed(this->dbServer->GetSqlDatabase(), {"_Type", "_Category", "GUID", "Id", "Name", "MaxVelocity"},
                          numTemplates, [](int row, int column) -> std::string {
                              switch (column)
                              {
                              // Columns are in the order listed above. For row 999 this yields
                              // _Type "TEMPLATE", _Category "Ship", GUID "t-999", Id and Name both
                              // "ship999", and MaxVelocity "12.5".
                              case 0: return "TEMPLATE";
                              case 1: return "Ship";
                              case 2: return "t-" + std::to_string(row);
                              case 5: return "12.5";
                              default: return "ship" + std::to_string(row);
                              }
                          });
    }

    testworld::World world;
    Db::Server* dbServer = nullptr;
};

/// the last of 1000 templates: a search in row order would pass all others
void BM_CreateEntityByTemplateAmong1000(benchmark::State& state)
{
    // Each iteration creates one entity in the live pool. The entity's Ptr goes out of scope at
    // the end of the iteration, so entities do not pile up across iterations.
    BenchWorld world(1000);
    Managers::FactoryManager* factory = world.GetFactory();
    const nString category("Ship");
    // Row 999 is the last of rows 0 to 999, and its Name and Id are "ship999".
    const nString templateName("ship999");
    for (auto _ : state)
    {
        Ptr<Game::Entity> entity = factory->CreateEntityByTemplate(category, templateName, Game::Entity::LivePool);
        benchmark::DoNotOptimize(entity.get());
    }
}
BENCHMARK(BM_CreateEntityByTemplateAmong1000);

void BM_Create1000EntitiesByCategory(benchmark::State& state)
{
    // One template row is enough here, because creating by category builds from the "Ship"
    // blueprint rather than from a template row.
    BenchWorld world(1);
    Managers::FactoryManager* factory = world.GetFactory();
    const nString category("Ship");
    for (auto _ : state)
    {
        for (int i = 0; i < 1000; i++)
        {
            Ptr<Game::Entity> entity = factory->CreateEntityByCategory(category, Game::Entity::LivePool);
            benchmark::DoNotOptimize(entity.get());
        }
    }
    // Counts each entity as one item, so the reported rate is entities per second rather than
    // batches.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Create1000EntitiesByCategory)->Unit(benchmark::kMillisecond);

void BM_CreateGuidString(benchmark::State& state)
{
    for (auto _ : state)
    {
        nString guid = Managers::FactoryManager::CreateGuidString();
        benchmark::DoNotOptimize(guid.Get());
    }
    // The first lambda repeats the measured call. The second is the libuuid baseline: it generates
    // a uuid and writes its lower-case text form.
    sidebyside::Report(
        state,
        [] {
            nString guid = Managers::FactoryManager::CreateGuidString();
            benchmark::DoNotOptimize(guid.Get());
        },
        [] {
            uuid_t uuid;
            // The lower-case text form is 36 characters plus the terminating NUL.
            char text[37];
            uuid_generate(uuid);
            uuid_unparse_lower(uuid, text);
            benchmark::DoNotOptimize(text);
        },
        10000);
}
BENCHMARK(BM_CreateGuidString);
}

//------------------------------------------------------------------------------
//  The standard properties in a running frame: a level of 1000 static
//  environment objects (one merged entity holding 1000 graphics entities
//  and 1000 box collide shapes, as the environment loader makes it) costs
//  the entity manager's frame nothing beyond visiting that one entity.
//
//  Counters: "us_per_frame" (the whole entity manager frame: four passes
//  and the physics step of a level whose only shapes are static),
//  "empty_us" (the same frame with no entity at all), "allocs_per_frame",
//  and the merged entity's own four passes beside a raw program of our own
//  doing what the environment properties are asked each frame: four passes
//  over one object's two parts, each a virtual call that finds nothing
//  queued ("ratio" is the entity's passes over the raw passes).
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include "file/nfileserver2.h"
#include "foundation/factory.h"
#include "foundation/server.h"
#include "game/entity.h"
#include "graphics/celltreebuilder.h"
#include "graphics/level.h"
#include "graphics/server.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "managers/entitymanager.h"
#include "physics/boxshape.h"
#include "physics/level.h"
#include "physics/materialtable.h"
#include "physics/server.h"
#include "properties/environmentcollideproperty.h"
#include "properties/environmentgraphicsproperty.h"
#include "support/heapcount.h"
#include "support/sidebyside.h"
#include "support/testenv.h"
#include "support/veldorin/datatree.h"
#include "support/veldorin/testworld.h"
#include "util/segmentedgfxutil.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
const int NumObjects = 1000;

/// a foundation server on a fresh data tree, the physics and graphics
/// layers on the null device, the entity manager, and current levels
class World
{
public:
    World()
    {
        testenv::EnsureHome();
        setenv("OSTREL_GFX_DEVICE", "null", 1);
        const std::string home = datatree::MakeRenderPathHome();
        const std::string data = testenv::MakeTempDir("data");
        testenv::WriteFile(data + "/tables/materials.xml",
                           testenv::ReadFile(testenv::SourceDir() + "/data/tables/materials.xml"));
        const std::string gfxlib = testenv::MakeTempDir("gfxlib");
        testenv::WriteFile(gfxlib + "/env/rock.o2", datatree::ObjectFile("ntransformnode", ".setlocalbox 0 0 0 1 1 1\n"));

        this->foundation = new Foundation::Server(datatree::kVendor, datatree::kApp, "Properties Bench");
        nFileServer2::Instance()->SetAssign("home", home.c_str());
        this->foundation->Open();
        nKernelServer::Instance()->SetLogHandler(&this->silent);
        nFileServer2* fs = nFileServer2::Instance();
        fs->SetAssign("data", data.c_str());
        fs->SetAssign("gfxlib", gfxlib.c_str());
        fs->SetAssign("shaders", (testenv::SourceDir() + "/data/shaders/").c_str());

        typedef Application::Subsystems S;
        this->world.Open(S::MessageLayer | S::PhysicsLayer | S::GraphicsLayer);
        this->world.OpenGameFeatures(S::TimeManagerBit | S::EntityManagerBit | S::FactoryManagerBit);
        this->entityManager = this->world.Subsystems().GetEntityManager();
        this->world.Subsystems().GetPhysicsServer()->SetLevel(Physics::Level::Create());
        Ptr<Graphics::Level> level = Graphics::Level::Create();
        Graphics::CellTreeBuilder builder;
        builder.BuildQuadTreeCells(level, 5, bbox3(vector3(0, 0, 0), vector3(800, 50, 800)));
        this->world.Subsystems().GetGraphicsServer()->SetLevel(level);
    }

    ~World()
    {
        this->entityManager->RemoveAllEntities();
        this->world.Subsystems().GetPhysicsServer()->SetLevel(nullptr);
        this->world.Subsystems().GetGraphicsServer()->SetLevel(nullptr);
        this->entityManager = nullptr;
        this->world.Close();
        nKernelServer::Instance()->SetLogHandler(nullptr);
        this->foundation->Close();
        delete this->foundation;
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// the merged scenery: NumObjects rocks on a grid, each with a box of
    /// stone, attached to the entity manager
    void AddScenery()
    {
        Foundation::Factory* factory = Foundation::Factory::Instance();
        Ptr<Game::Entity> entity = Game::Entity::Create();
        Ptr<Properties::EnvironmentGraphicsProperty> gfx = static_cast<Properties::EnvironmentGraphicsProperty*>(
            factory->Create("Properties::EnvironmentGraphicsProperty"));
        Ptr<Properties::EnvironmentCollideProperty> collide = static_cast<Properties::EnvironmentCollideProperty*>(
            factory->Create("Properties::EnvironmentCollideProperty"));
        const int stone = Physics::MaterialTable::StringToMaterialType("Stone");
        SegmentedGfxUtil util;
        for (int i = 0; i < NumObjects; i++)
        {
            matrix44 place;
            place.SetTranslation(vector3(-780.0f + 40.0f * float(i % 40), 0.0f, -780.0f + 62.5f * float(i / 40)));
            gfx->AddGraphicsEntities(util.CreateGraphicsEntities("env/rock", place, false));
            Ptr<Physics::Shape> shape(
                Physics::Server::Instance()->CreateBoxShape(place, stone, vector3(2.0f, 2.0f, 2.0f)));
            collide->AddShape(shape);
        }
        entity->AttachProperty(gfx);
        entity->AttachProperty(collide);
        this->entityManager->AttachEntity(entity);
        this->scenery = entity;
    }

    void Frame() { this->entityManager->OnFrame(); }
    /// the frame passes of the merged entity alone
    void EntityPasses()
    {
        Game::Entity* entity = this->scenery;
        entity->OnBeginFrame();
        entity->OnMoveBefore();
        entity->OnMoveAfter();
        entity->OnRender();
    }

    Foundation::Server* foundation = nullptr;
    testworld::World world;
    Managers::EntityManager* entityManager = nullptr;
    Game::Entity* scenery = nullptr;
    nLogHandler silent;
};

/// the raw program: one object of two parts, each part's frame hooks a
/// virtual call that looks at an empty queue
class RawPart
{
public:
    virtual ~RawPart() {}
    virtual void Hook()
    {
        for (int i = 0; i < int(this->queue.size()); i++)
        {
            benchmark::DoNotOptimize(this->queue[size_t(i)]);
        }
        this->queue.clear();
    }
    std::vector<int> queue;
};

class RawObject
{
public:
    RawObject() : parts{std::make_unique<RawPart>(), std::make_unique<RawPart>()} {}
    void Frame()
    {
        for (int pass = 0; pass < 4; pass++)
        {
            for (auto& part : this->parts)
            {
                part->Hook();
            }
        }
    }
    std::unique_ptr<RawPart> parts[2];
};

void BM_FrameOfAThousandStaticEnvironmentObjects(benchmark::State& state)
{
    World world;
    const double emptyUs = 1e6 * sidebyside::Time([&] { world.Frame(); }, 10000) / 10000.0;
    world.AddScenery();
    for (auto _ : state)
    {
        world.Frame();
    }
    const int frames = 10000;
    state.counters["us_per_frame"] = 1e6 * sidebyside::Time([&] { world.Frame(); }, frames) / frames;
    state.counters["empty_us"] = emptyUs;
    state.counters["allocs_per_frame"] = heapcount::Per([&] { world.Frame(); }, 1000);
    RawObject raw;
    sidebyside::Report(state, [&] { world.EntityPasses(); }, [&] { raw.Frame(); }, frames);
}
BENCHMARK(BM_FrameOfAThousandStaticEnvironmentObjects)->Unit(benchmark::kMicrosecond);
}

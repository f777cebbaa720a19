//------------------------------------------------------------------------------
//  Entity manager: the per-frame entity passes and lookup by unique id.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "application/app.h"
#include "foundation/ptr.h"
#include "game/entity.h"
#include "game/property.h"
#include "game/server.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
#include "managers/entitymanager.h"
#include "message/server.h"
#include "physics/server.h"

namespace
{
/// the base behaviour only: the begin-frame hook looks at an empty queue
class BenchProperty : public Game::Property
{
    VL_DECLARE_CLASS(BenchProperty)
public:
    virtual ~BenchProperty() {}
};

const int NumEntities = 10000;
const int NumProperties = 3;

/// the servers a running world needs, with the entity manager holding
/// NumEntities live entities of NumProperties properties each
class World
{
public:
    World()
    {
        this->ks = new nKernelServer;
        this->ks->AddPackage(Ostrel2Package);
        this->msgServer = Message::Server::Create();
        this->msgServer->Open();
        this->app = new Application::App;
        this->physics = Physics::Server::Create();
        this->physics->Open();
        this->gameServer = Game::Server::Create();
        this->gameServer->Open();
        this->entityManager = Managers::EntityManager::Create();
        this->gameServer->AddManager(this->entityManager);
        for (int i = 0; i < NumEntities; i++)
        {
            Ptr<Game::Entity> entity = Game::Entity::Create();
            for (int p = 0; p < NumProperties; p++)
            {
                entity->AttachProperty(BenchProperty::Create());
            }
            this->entityManager->AttachEntity(entity);
            this->ids.push_back(entity->GetUniqueId());
        }
    }
    ~World()
    {
        this->entityManager->RemoveAllEntities();
        this->gameServer->Close();
        this->entityManager = 0;
        this->gameServer = 0;
        this->physics->Close();
        this->physics = 0;
        delete this->app;
        this->msgServer->Close();
        this->msgServer = 0;
        delete this->ks;
    }

    nKernelServer* ks;
    Ptr<Message::Server> msgServer;
    Application::App* app;
    Ptr<Physics::Server> physics;
    Ptr<Game::Server> gameServer;
    Ptr<Managers::EntityManager> entityManager;
    std::vector<int> ids;
};
}

VL_IMPLEMENT_CLASS(BenchProperty, Game::Property)

// One entity manager frame: four passes over 10k entities with 3 properties
// each, plus the (empty) physics step and the registry update. The counter
// gives the time per entity per pass.
static void BM_EntityPasses(benchmark::State& state)
{
    World world;
    for (auto _ : state)
    {
        world.entityManager->OnFrame();
    }
    state.counters["per_entity_pass"] = benchmark::Counter(
        double(state.iterations()) * NumEntities * 4, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EntityPasses)->Unit(benchmark::kMicrosecond);

// Lookup by unique id among 10k entities, ids in random order
static void BM_EntityLookupById(benchmark::State& state)
{
    World world;
    std::vector<int> order = world.ids;
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    size_t next = 0;
    for (auto _ : state)
    {
        Ptr<Game::Entity> entity = world.entityManager->GetEntityById(order[next]);
        benchmark::DoNotOptimize(entity);
        next = (next + 1 == order.size()) ? 0 : next + 1;
    }
}
BENCHMARK(BM_EntityLookupById);

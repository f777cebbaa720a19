//------------------------------------------------------------------------------
//  Entity manager: the per-frame entity passes and lookup by unique id.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "foundation/ptr.h"
#include "game/entity.h"
#include "game/property.h"
#include "managers/entitymanager.h"
#include "support/veldorin/testworld.h"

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
        typedef Application::Subsystems S;
        this->world.StartKernel();
        this->world.Open(S::MessageLayer | S::PhysicsLayer);
        this->world.OpenGameFeatures(S::EntityManagerBit);
        this->entityManager = this->world.Subsystems().GetEntityManager();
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
        this->entityManager = nullptr;
        this->world.Close();
    }

    testworld::World world;
    Managers::EntityManager* entityManager;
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

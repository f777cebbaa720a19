//------------------------------------------------------------------------------
//  The object model's frame phases: 1,000 live entities of three properties
//  each run begin-frame, move-before, move-after and render, as the entity
//  manager calls them, beside a raw loop of our own making the same virtual
//  calls on plain objects (an empty message queue looked at in begin-frame,
//  the calls of an entity stopping once it is no longer active); "ratio"
//  is the entities' CPU time over the raw loop's. The program links the
//  object model alone, with a stand-in for the application.
//------------------------------------------------------------------------------
#include "support/sidebyside.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/ptr.h"
#include "game/app.h"
#include "game/entity.h"
#include "game/property.h"
#include "message/server.h"

namespace
{
const int NumEntities = 1000;
const int NumProperties = 3;

/// the base behaviour only: begin-frame looks at an empty queue
class BenchProperty : public Game::Property
{
    VL_DECLARE_CLASS(BenchProperty)
public:
    virtual ~BenchProperty() {}
};

/// the application as entities ask it: always in "Game"
class BenchApp : public Game::App
{
public:
    const nString& GetCurrentState() const override { return this->state; }
    void OnLoadBefore() override {}
    void OnLoadAfter() override {}

private:
    nString state = "Game";
};

/// the raw side: a property with the same four hooks
class RawProperty
{
public:
    virtual ~RawProperty() {}
    virtual void OnBeginFrame()
    {
        if (!this->queue.empty())
        {
            this->queue.clear();
        }
    }
    virtual void OnMoveBefore() {}
    virtual void OnMoveAfter() {}
    virtual void OnRender() {}

private:
    std::vector<int> queue;
};

struct RawEntity
{
    std::vector<std::unique_ptr<RawProperty>> properties;
    bool active = true;
};

void RawPhase(std::vector<RawEntity>& entities, void (RawProperty::*hook)())
{
    for (RawEntity& entity : entities)
    {
        for (size_t i = 0; (i < entity.properties.size()) && entity.active; i++)
        {
            (entity.properties[i].get()->*hook)();
        }
    }
}
}

VL_IMPLEMENT_CLASS(BenchProperty, Game::Property)

static void BM_EntityFramePhases(benchmark::State& state)
{
    BenchApp app;
    Ptr<Message::Server> msgServer = Message::Server::Create();
    msgServer->Open();
    std::vector<Ptr<Game::Entity>> entities;
    std::vector<RawEntity> rawEntities(NumEntities);
    for (int i = 0; i < NumEntities; i++)
    {
        Ptr<Game::Entity> entity = Game::Entity::Create();
        for (int p = 0; p < NumProperties; p++)
        {
            entity->AttachProperty(BenchProperty::Create());
            rawEntities[size_t(i)].properties.emplace_back(new RawProperty);
        }
        entity->OnActivate();
        entities.push_back(entity);
    }

    auto project = [&]() {
        for (const Ptr<Game::Entity>& entity : entities)
        {
            entity->OnBeginFrame();
        }
        for (const Ptr<Game::Entity>& entity : entities)
        {
            entity->OnMoveBefore();
        }
        for (const Ptr<Game::Entity>& entity : entities)
        {
            entity->OnMoveAfter();
        }
        for (const Ptr<Game::Entity>& entity : entities)
        {
            entity->OnRender();
        }
    };
    auto raw = [&]() {
        RawPhase(rawEntities, &RawProperty::OnBeginFrame);
        RawPhase(rawEntities, &RawProperty::OnMoveBefore);
        RawPhase(rawEntities, &RawProperty::OnMoveAfter);
        RawPhase(rawEntities, &RawProperty::OnRender);
    };
    for (auto _ : state)
    {
        project();
    }
    state.SetItemsProcessed(state.iterations() * NumEntities * 4);
    sidebyside::Report(state, project, raw, 20);

    for (const Ptr<Game::Entity>& entity : entities)
    {
        entity->OnDeactivate();
    }
    entities.clear();
    msgServer->Close();
}
BENCHMARK(BM_EntityFramePhases)->Unit(benchmark::kMicrosecond);

//------------------------------------------------------------------------------
//  One frame of 256 running effects, in microseconds: 192 graphics effects
//  that follow moving game entities (explosions on flying ships) and 64
//  shake effects fading out, then the shake a camera feels. The graphics
//  effects' entities move through a level's cell tree on the null device.
//
//  Beside it a raw program of our own does the same work without the
//  layer: the same 192 graphics entities placed at the offset times their
//  entity's transform, the same fade of 64 plain records and the same sum
//  at the camera; "ratio" is the layer's CPU time over the raw loop's.
//  "allocs/frame" counts the layer's heap allocations per frame once it
//  runs, the ships' moves left out; it must be 0.
//------------------------------------------------------------------------------
#include "support/enginescene.h"
#include "support/heapcount.h"

#include <benchmark/benchmark.h>

#include "attr/attributes.h"
#include "file/nfileserver2.h"
#include "foundation/server.h"
#include "game/entity.h"
#include "gfx2/nd3d9server.h"
#include "graphics/celltreebuilder.h"
#include "graphics/level.h"
#include "graphics/server.h"
#include "kernel/nkernelserver.h"
#include "mathlib/nmath.h"
#include "platform/gfx/null/nulldevice.h"
#include "support/sidebyside.h"
#include "support/testenv.h"
#include "support/veldorin/datatree.h"
#include "support/veldorin/testworld.h"
#include "vfx/graphicseffect.h"
#include "vfx/server.h"

#include <cmath>
#include <vector>

namespace
{
const int NumGraphicsEffects = 192;
const int NumShakeEffects = 64;
const int FramesPerRound = 200;

/// a shake as a plain record
struct RawShake
{
    vector3 position;
    float range;
    float intensity;
    float current;
    double activation;
    double duration;
};

class World
{
public:
    World()
    {
        testenv::EnsureHome();
        const std::string home = datatree::MakeRenderPathHome();
        const std::string gfxlib = testenv::MakeTempDir("gfxlib");
        testenv::WriteFile(gfxlib + "/fx/flash.o2",
                           datatree::ObjectFile("ntransformnode", ".setlocalbox 0 0 0 1 1 1\n"));
        this->foundation = new Foundation::Server(datatree::kVendor, datatree::kApp, "VFX Bench");
        nFileServer2::Instance()->SetAssign("home", home.c_str());
        this->foundation->Open();
        nKernelServer::Instance()->SetLogHandler(&this->silent);
        nFileServer2::Instance()->SetAssign("gfxlib", gfxlib.c_str());
        nFileServer2::Instance()->SetAssign("data", testenv::MakeTempDir("data").c_str());

        typedef Application::Subsystems S;
        this->world.Open(S::MessageLayer | S::GraphicsLayer | S::VfxLayer);
        platform::gfx::NullDevice* null =
            dynamic_cast<platform::gfx::NullDevice*>(nD3D9Server::Instance()->GetD3DDevice());
        if (null)
        {
            null->SetRecording(false);
        }
        this->level = Graphics::Level::Create();
        Graphics::CellTreeBuilder builder;
        bbox3 box;
        box.minCorner = vector3(-800.0f, -100.0f, -800.0f);
        box.maxCorner = vector3(800.0f, 100.0f, 800.0f);
        builder.BuildQuadTreeCells(this->level, 5, box);
        Graphics::Server::Instance()->SetLevel(this->level);

        this->vfx = VFX::Server::Instance();
        this->vfx->SetTime(1.0);
        matrix44 offset;
        offset.SetTranslation(vector3(0.0f, 2.0f, 0.0f));
        for (int i = 0; i < NumGraphicsEffects; i++)
        {
            Ptr<Game::Entity> ship = Game::Entity::Create();
            this->ships.push_back(ship);
            this->Move(0);
            Ptr<VFX::GraphicsEffect> effect = VFX::GraphicsEffect::Create();
            effect->SetResourceName("fx/flash");
            effect->SetTransform(offset);
            effect->SetEntity(ship);
            this->vfx->AttachEffect(effect);
            // the raw side's own entities, in the same level
            Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
            entity->SetResourceName("fx/flash");
            this->level->AttachEntity(entity);
            this->rawEntities.push_back(entity);
        }
        this->offset = offset;
        for (int i = 0; i < NumShakeEffects; i++)
        {
            matrix44 at;
            at.SetTranslation(vector3(float(i) * 10.0f - 320.0f, 0.0f, 0.0f));
            this->vfx->AttachEffect(this->vfx->CreateShakeEffect(at, 50.0f, 1e6f, 1.0f));
            this->rawShakes.push_back({at.Translation(), 50.0f, 1.0f, 1.0f, 1.0, 1e6});
        }
    }

    ~World()
    {
        for (const Ptr<Graphics::Entity>& entity : this->rawEntities)
        {
            this->level->RemoveEntity(entity);
        }
        this->rawEntities.clear();
        Graphics::Server::Instance()->SetLevel(nullptr);
        this->level = nullptr;
        this->world.Close();
        this->ships.clear();
        nKernelServer::Instance()->SetLogHandler(nullptr);
        this->foundation->Close();
        delete this->foundation;
    }

    /// the ships fly in circles through the cells
    void Move(int frame)
    {
        for (size_t i = 0; i < this->ships.size(); i++)
        {
            const float angle = 6.2831853f * float((frame + int(i)) % 64) / 64.0f;
            const float radius = 100.0f + 2.0f * float(i);
            matrix44 m;
            m.RotateY(angle);
            m.SetTranslation(vector3(radius * std::cos(angle), 10.0f, radius * std::sin(angle)));
            this->ships[i]->SetMatrix44(Attr::Transform, m);
        }
    }

    /// the layer's frame
    void Frame()
    {
        this->Move(this->frame++);
        this->Effects();
    }

    /// the effects' frame and the shake at the camera
    void Effects()
    {
        this->time += 0.016;
        this->vfx->SetTime(this->time);
        this->vfx->OnFrame();
        this->felt += this->vfx->ComputeShakeIntensity(vector3(0.0f, 0.0f, 0.0f));
    }

    /// the same work without the layer
    void RawFrame()
    {
        this->Move(this->frame++);
        this->time += 0.016;
        for (size_t i = 0; i < this->rawEntities.size(); i++)
        {
            this->rawEntities[i]->SetTransform(this->offset * this->ships[i]->GetMatrix44(Attr::Transform));
        }
        for (RawShake& shake : this->rawShakes)
        {
            const double elapsed = this->time - shake.activation;
            if (elapsed <= shake.duration)
            {
                shake.current = (1.0f - n_clamp(float(elapsed / shake.duration), 0.0f, 1.0f)) * shake.intensity;
            }
        }
        float sum = 0.0f;
        for (const RawShake& shake : this->rawShakes)
        {
            const float d = shake.position.Len();
            if (d < shake.range)
            {
                sum += (1.0f - n_clamp(d / shake.range, 0.0f, 1.0f)) * shake.current;
            }
        }
        this->felt += sum;
    }

    enginescene::QuietLog silent;
    Foundation::Server* foundation = nullptr;
    testworld::World world;
    Ptr<Graphics::Level> level;
    VFX::Server* vfx = nullptr;
    std::vector<Ptr<Game::Entity>> ships;
    std::vector<Ptr<Graphics::Entity>> rawEntities;
    std::vector<RawShake> rawShakes;
    matrix44 offset;
    int frame = 0;
    double time = 1.0;
    float felt = 0.0f;
};
}

static void BM_RunningEffectsFrame(benchmark::State& state)
{
    World world;
    for (int i = 0; i < FramesPerRound; i++)
    {
        world.Frame();
    }
    // the layer's own part of the frame (moving the ships is the game's)
    long allocations = 0;
    for (int i = 0; i < FramesPerRound; i++)
    {
        world.Move(i);
        const long before = heapcount::Allocations().load();
        world.Effects();
        allocations += heapcount::Allocations().load() - before;
    }
    double ratio = 0.0;
    for (auto _ : state)
    {
        ratio = sidebyside::Report(
            state,
            [&] {
                for (int i = 0; i < FramesPerRound; i++)
                {
                    world.Frame();
                }
            },
            [&] {
                for (int i = 0; i < FramesPerRound; i++)
                {
                    world.RawFrame();
                }
            },
            1, 7);
    }
    benchmark::DoNotOptimize(world.felt);
    state.counters["ratio"] = ratio;
    state.counters["effects"] = double(world.vfx->GetNumEffects());
    state.counters["allocs/frame"] = double(allocations) / FramesPerRound;
    state.counters["raw_us"] = state.counters["raw_us"] / FramesPerRound;
    state.counters["frame_us"] = state.counters["raw_us"] * ratio;
}
BENCHMARK(BM_RunningEffectsFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

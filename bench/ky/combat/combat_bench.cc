//------------------------------------------------------------------------------
//  The fight in a frame: 40 ships flying in formation, each with its ship
//  physics, graphics, health, spinning chain gun (firing a ray every 0.1 s
//  of game time, with both muzzle flashes shown) and rocket launcher, and
//  100 of their rockets in flight beside them. Nothing touches: the rays
//  pass between the rockets' lanes, so the frames after the warm-up make
//  no effects and no entities.
//
//  Counters: "ms_per_frame" (the game time step, the four entity passes
//  and the physics steps of one 1/60 s frame; goal under 4 ms),
//  "allocs_per_frame" (heap allocations of that part of a frame) and
//  "allocs_whole_frame" (with the focus manager, the effects' frame and the
//  audio frame), and "ratio": the same frame beside a plain ODE program of
//  our own doing the same work - 140 bodies driven to their velocities
//  every step, their transforms and velocities read once a frame, a ray of
//  2000 units every 0.1 s from each ship (project time / plain time, in
//  alternating rounds). The plain bodies are spheres: nothing touches, so
//  a shape only changes the bounding boxes the spaces compare.
//------------------------------------------------------------------------------
#include "support/heapcount.h"
#include "support/ky/combatworld.h"
#include "support/physicsscene.h"
#include "support/sidebyside.h"

#include "attr/attributes.h"
#include "kernel/nloghandler.h"
#include "ky/rlproperty.h"
#include "ky/rocketproperty.h"
#include "msg/movedirection.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
const int NumShips = 40;
const int NumRockets = 100;
const double FrameTime = 1.0 / 60.0;
const vector3 ShipVelocity(0.0f, 0.0f, -2.5f);
const vector3 RocketVelocity(0.0f, 0.0f, -8.0f);

/// 8 columns and 5 rows 40 units apart, all looking along -z
vector3 ShipPosition(int i)
{
    return vector3(40.0f * float(i % 8), 40.0f * float(i / 8), 0.0f);
}

class Fleet
{
public:
    Fleet()
    {
        this->world.Open(&this->silent, false);
        for (int i = 0; i < NumShips; i++)
        {
            Ptr<Game::Entity> ship = this->world.Attach(
                "EnemyChRl",
                {"SpaceshipPhysicsProperty", "GraphicsProperty", "HealthProperty", "ChaingunProperty", "RLProperty"},
                combatworld::World::At(ShipPosition(i)));
            Ptr<Message::MoveDirection> go = Message::MoveDirection::Create();
            go->direction = vector3(0.0f, 0.0f, -1.0f);
            ship->SendAsync(go);
            combatworld::World::Fire(ship, 0, true);
            this->ships.push_back(ship);
        }
        // two waves a second apart, so that rockets of one lane never meet
        for (int wave = 0; wave < 2; wave++)
        {
            for (int i = 0; (i < NumShips) && (this->CountRockets() < NumRockets); i++)
            {
                this->Launch(this->ships[size_t(i)]);
            }
            this->world.Frames(60, FrameTime);
        }
        // the barrels are at full spin and the flashes shown
        this->world.Frames(60, FrameTime);
    }

    ~Fleet()
    {
        this->ships.clear();
        this->rockets.clear();
        this->world.Close();
    }

    int CountRockets() const { return int(this->rockets.size()); }

    /// the measured part of a frame
    void EntityFrame() { this->world.EntityFrame(FrameTime); }
    void FinishFrame() { this->world.FinishFrame(); }

    combatworld::World world;
    std::vector<Ptr<Game::Entity>> ships;
    std::vector<Ptr<Game::Entity>> rockets;

private:
    void Launch(Game::Entity* ship)
    {
        auto* launcher = combatworld::World::Find<Properties::RLProperty>(ship);
        for (int side = 0; side < 2; side++)
        {
            Ptr<Game::Entity> rocket = launcher->Launch(side);
            // the whole run long
            combatworld::World::Find<Properties::RocketProperty>(rocket)->lifeTime = 1e9;
            this->rockets.push_back(rocket);
        }
    }

    nLogHandler silent;
};

/// the plain program: the same bodies, velocities, reads and rays
class RawFleet
{
public:
    RawFleet() : raw(Describe())
    {
        this->raw.Reset();
        const std::vector<dBodyID>& bodies = this->raw.GetBodies();
        for (size_t i = 0; i < bodies.size(); i++)
        {
            this->targets.push_back((int(i) < NumShips) ? ShipVelocity : RocketVelocity);
        }
        for (size_t i = 0; i < bodies.size(); i++)
        {
            dBodySetData(bodies[i], &this->targets[i]);
        }
        this->transforms.resize(bodies.size());
        this->velocities.resize(bodies.size());
        this->shotTimers.resize(NumShips, 0.0);
    }

    void Frame()
    {
        this->time += FrameTime;
        this->raw.StepTo(this->time);
        const std::vector<dBodyID>& bodies = this->raw.GetBodies();
        for (size_t i = 0; i < bodies.size(); i++)
        {
            const dReal* p = dBodyGetPosition(bodies[i]);
            const dReal* r = dBodyGetRotation(bodies[i]);
            matrix44& m = this->transforms[i];
            m.Set(float(r[0]), float(r[4]), float(r[8]), 0.0f, float(r[1]), float(r[5]), float(r[9]), 0.0f,
                  float(r[2]), float(r[6]), float(r[10]), 0.0f, float(p[0]), float(p[1]), float(p[2]), 1.0f);
            const dReal* v = dBodyGetLinearVel(bodies[i]);
            this->velocities[i] = vector3(float(v[0]), float(v[1]), float(v[2]));
        }
        for (int i = 0; i < NumShips; i++)
        {
            this->shotTimers[size_t(i)] += FrameTime;
            if (this->shotTimers[size_t(i)] >= 0.1)
            {
                this->shotTimers[size_t(i)] = 0.0;
                const matrix44& m = this->transforms[size_t(i)];
                const vector3 forward = m.TransformDirection(vector3(0.0f, 0.0f, -1.0f));
                this->hits += (this->raw.ClosestHit(m.Translation() + forward * 5.0f, forward * 2000.0f) >= 0.0f);
            }
        }
    }

    int hits = 0;

private:
    static physicsscene::Description Describe()
    {
        physicsscene::Description d;
        d.radius = 1.0f;
        for (int i = 0; i < NumShips; i++)
        {
            physicsscene::Body b;
            b.start = ShipPosition(i);
            b.velocity = ShipVelocity;
            d.bodies.push_back(b);
        }
        for (int i = 0; i < NumRockets; i++)
        {
            physicsscene::Body b;
            const int ship = i / 2 % NumShips;
            b.start = ShipPosition(ship) + vector3((i % 2) ? 6.0f : -6.0f, 0.0f, (i < 2 * NumShips) ? -7.0f : -15.0f);
            b.velocity = RocketVelocity;
            d.bodies.push_back(b);
        }
        d.rawDrive = &physicsscene::ServoToTarget;
        return d;
    }

    physicsscene::RawSide raw;
    std::vector<vector3> targets;
    std::vector<matrix44> transforms;
    std::vector<vector3> velocities;
    std::vector<double> shotTimers;
    double time = 0.0;
};

void BM_FightFrame(benchmark::State& state)
{
    Fleet fleet;
    if (fleet.CountRockets() != NumRockets)
    {
        state.SkipWithError("the fleet launched a different number of rockets");
        return;
    }
    for (auto _ : state)
    {
        fleet.EntityFrame();
        state.PauseTiming();
        fleet.FinishFrame();
        state.ResumeTiming();
    }
    state.counters["ms_per_frame"] =
        1e3 * sidebyside::Time([&] { fleet.EntityFrame(); }, 200, [&] { fleet.FinishFrame(); }) / 200.0;
    state.counters["allocs_per_frame"] = heapcount::Per(
        [&] {
            fleet.EntityFrame();
            // the rest of the frame's allocations are counted below
            const long before = heapcount::Allocations().load();
            fleet.FinishFrame();
            heapcount::Allocations().fetch_sub(heapcount::Allocations().load() - before);
        },
        200);
    state.counters["allocs_whole_frame"] = heapcount::Per(
        [&] {
            fleet.EntityFrame();
            fleet.FinishFrame();
        },
        200);
    RawFleet raw;
    sidebyside::Report(
        state, [&] { fleet.EntityFrame(); }, [&] { raw.Frame(); }, 60, 7, [&] { fleet.FinishFrame(); });
    // the fight stayed as set up: every ship and rocket still flies
    int alive = 0;
    for (const Ptr<Game::Entity>& rocket : fleet.rockets)
    {
        alive += rocket->IsActive() ? 1 : 0;
    }
    state.counters["rockets_flying"] = alive;
    state.counters["raw_hits"] = raw.hits;
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMillisecond);
}

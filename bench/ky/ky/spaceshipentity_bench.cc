//------------------------------------------------------------------------------
//  Ships' velocity servo: 50 ships flying apart, each asking for its
//  velocity every step (one velocity read, a world call that turns the
//  impulse into a force, a call that adds it). The servo alone, and a whole
//  step of the flying ships - each beside a plain ODE program doing the
//  same to the same bodies, reported as "xRawOde" (framework time / plain
//  ODE time, in alternating rounds). "allocsPerStep" counts the heap
//  allocations of a step: the servo needs none.
//------------------------------------------------------------------------------
#include "support/heapcount.h"
#include "support/physicsscene.h"

#include "ky/spaceshipentity.h"

#include <benchmark/benchmark.h>

namespace
{
using physicsscene::StepsPerReset;

const vector3 Cruise(0.0f, 0.0f, -10.0f);

/// every ship's mass, as the plain program keeps it (a sphere of the
/// scene's radius at density 1)
dReal ShipMass()
{
    static const dReal mass = [] {
        dMass m;
        dMassSetSphere(&m, 1.0, physicsscene::Description().radius);
        return m.mass;
    }();
    return mass;
}

/// the servo as the plain program runs it: the same tests and calls
void RawServo(dWorldID world, dBodyID body)
{
    const vector3 desired = Cruise;
    if (!(desired.Len() > 0.0f))
    {
        return;
    }
    if (!dBodyIsEnabled(body))
    {
        dBodyEnable(body);
    }
    const dReal* v = dBodyGetLinearVel(body);
    const dReal m = ShipMass();
    dVector3 force;
    dWorldImpulseToForce(world, physicsscene::StepSize, m * (desired.x - v[0]), m * (desired.y - v[1]),
                         m * (desired.z - v[2]), force);
    dBodyAddForce(body, force[0], force[1], force[2]);
}

/// 50 ships in a grid three units apart, all at cruise speed
physicsscene::Description Fleet()
{
    physicsscene::Description d;
    for (int i = 0; i < 50; i++)
    {
        physicsscene::Body b;
        b.start = vector3(float(3 * (i % 10)), float(3 * (i / 10)), 0.0f);
        b.velocity = Cruise;
        d.bodies.push_back(b);
    }
    d.bodyEntity = []() -> Ptr<Physics::Entity> { return Physics::SpaceshipEntity::Create(); };
    d.rawDrive = &RawServo;
    return d;
}

/// every entity of the project side is a ship at cruise speed
void SetCruise(physicsscene::Scene& scene)
{
    for (const Ptr<Physics::Entity>& entity : scene.project.entities)
    {
        static_cast<Physics::SpaceshipEntity*>(entity.get())->SetDesiredVelocity(Cruise);
    }
}

void BM_ShipServo(benchmark::State& state)
{
    physicsscene::Scene scene(Fleet());
    SetCruise(scene);
    const std::vector<dBodyID>& rawBodies = scene.raw.GetBodies();
    const dWorldID rawWorld = scene.raw.GetWorld();
    auto project = [&] {
        for (const Ptr<Physics::Entity>& entity : scene.project.entities)
        {
            entity->OnStepBefore();
        }
    };
    auto raw = [&] {
        for (dBodyID body : rawBodies)
        {
            RawServo(rawWorld, body);
        }
    };
    for (auto _ : state)
    {
        project();
    }
    state.counters["allocsPerServo"] = heapcount::Per(project, 100);
    physicsscene::ReportRatio(state, project, raw);
}
BENCHMARK(BM_ShipServo)->Unit(benchmark::kMicrosecond);

void BM_StepFlyingShips(benchmark::State& state)
{
    physicsscene::Scene scene(Fleet());
    SetCruise(scene);
    for (auto _ : state)
    {
        scene.ProjectStep();
    }
    if (1 != scene.project.level->GetNumSteps())
    {
        state.SkipWithError("a frame did not run exactly one step");
    }
    // the servo reaches cruise speed in one step
    const vector3 v = scene.project.entities[0]->GetVelocity();
    state.counters["cruiseError"] = double((v - Cruise).Len());
    scene.project.Reset();
    // allocations within the puts back are not the step's
    state.counters["allocsPerStep"] = heapcount::Per([&] { scene.project.Step(); }, StepsPerReset - 2);
    scene.raw.Reset();
    state.counters["rawAllocsPerStep"] = heapcount::Per([&] { scene.raw.Step(); }, StepsPerReset - 2);
    physicsscene::ReportRatio(state, [&] { scene.ProjectStep(); }, [&] { scene.RawStep(); });
}
BENCHMARK(BM_StepFlyingShips)->Unit(benchmark::kMicrosecond);

void BM_StepFlyingShipsRawOde(benchmark::State& state)
{
    physicsscene::Scene scene(Fleet());
    for (auto _ : state)
    {
        scene.RawStep();
    }
}
BENCHMARK(BM_StepFlyingShipsRawOde)->Unit(benchmark::kMicrosecond);
}

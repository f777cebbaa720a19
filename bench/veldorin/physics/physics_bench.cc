//------------------------------------------------------------------------------
//  Physics: one step of a scene with moving bodies among static shapes, one
//  step of resting bodies, and a long ray through many shapes - each beside
//  a plain ODE program building the same scene, reported as the ratio
//  "xRawOde" (framework time / plain ODE time). "allocsPerStep" counts the
//  heap allocations of a step (ours and ODE's): the framework should need
//  none beyond what the plain program needs.
//------------------------------------------------------------------------------
#include "support/heapcount.h"
#include "support/physicsscene.h"

#include "physics/filterset.h"

#include <benchmark/benchmark.h>

namespace
{
using physicsscene::StepsPerReset;

/// 50 spheres flying through a grid of 300 static boxes; every 100 steps
/// they are put back, so every step sees the same kind of traffic
physicsscene::Description Moving()
{
    physicsscene::Description d;
    for (int x = 0; x < 20; x++)
    {
        for (int z = 0; z < 15; z++)
        {
            d.boxes.push_back({vector3(float(2 * x), 0.0f, float(2 * z)), vector3(1.0f, 1.0f, 1.0f)});
        }
    }
    for (int i = 0; i < 50; i++)
    {
        physicsscene::Body b;
        b.start = vector3(float(2 * (i % 10) + 1), 0.0f, float(2 * (i / 10) + 1));
        b.velocity = vector3(3.0f - 0.1f * float(i % 7), 0.0f, 1.0f + 0.2f * float(i % 5));
        d.bodies.push_back(b);
    }
    return d;
}

/// 200 bodies at rest, apart from each other
physicsscene::Description Resting()
{
    physicsscene::Description d;
    for (int i = 0; i < 200; i++)
    {
        physicsscene::Body b;
        b.start = vector3(float(2 * (i % 20)), 0.0f, float(2 * (i / 20)));
        b.resting = true;
        d.bodies.push_back(b);
    }
    return d;
}

/// a grid of 1000 static spheres; a ray of 2000 units passes through ten
physicsscene::Description Spheres()
{
    physicsscene::Description d;
    for (int x = 0; x < 10; x++)
    {
        for (int y = 0; y < 10; y++)
        {
            for (int z = 0; z < 10; z++)
            {
                d.spheres.push_back(vector3(float(200 * x), float(2 * y - 9), float(2 * z - 9)));
            }
        }
    }
    return d;
}

void BM_StepMovingAmongStatic(benchmark::State& state)
{
    physicsscene::Scene scene(Moving());
    int steps = 0;
    for (auto _ : state)
    {
        if (++steps % StepsPerReset == 0)
        {
            state.PauseTiming();
            scene.project.Reset();
            state.ResumeTiming();
        }
        scene.project.Step();
    }
    if (1 != scene.project.level->GetNumSteps())
    {
        state.SkipWithError("a frame did not run exactly one step");
    }
    scene.project.Reset();
    // allocations within the puts back are not the step's
    state.counters["allocsPerStep"] = heapcount::Per([&] { scene.project.Step(); }, StepsPerReset - 2);
    scene.raw.Reset();
    state.counters["rawAllocsPerStep"] = heapcount::Per([&] { scene.raw.Step(); }, StepsPerReset - 2);
    physicsscene::ReportRatio(state, [&] { scene.ProjectStep(); }, [&] { scene.RawStep(); });
}
BENCHMARK(BM_StepMovingAmongStatic)->Unit(benchmark::kMicrosecond);

void BM_StepMovingAmongStaticRawOde(benchmark::State& state)
{
    physicsscene::Scene scene(Moving());
    int steps = 0;
    for (auto _ : state)
    {
        if (++steps % StepsPerReset == 0)
        {
            state.PauseTiming();
            scene.raw.Reset();
            state.ResumeTiming();
        }
        scene.raw.Step();
    }
}
BENCHMARK(BM_StepMovingAmongStaticRawOde)->Unit(benchmark::kMicrosecond);

void BM_StepRestingBodies(benchmark::State& state)
{
    physicsscene::Scene scene(Resting());
    for (auto _ : state)
    {
        scene.project.Step();
    }
    state.counters["allocsPerStep"] = heapcount::Per([&] { scene.project.Step(); }, 100);
    state.counters["rawAllocsPerStep"] = heapcount::Per([&] { scene.raw.Step(); }, 100);
    physicsscene::ReportRatio(state, [&] { scene.project.Step(); }, [&] { scene.raw.Step(); });
}
BENCHMARK(BM_StepRestingBodies)->Unit(benchmark::kMicrosecond);

void BM_StepRestingBodiesRawOde(benchmark::State& state)
{
    physicsscene::Scene scene(Resting());
    for (auto _ : state)
    {
        scene.raw.Step();
    }
}
BENCHMARK(BM_StepRestingBodiesRawOde)->Unit(benchmark::kMicrosecond);

// Like a weapon's, the ray excludes its shooter.
const vector3 RayStart(-10.0f, 1.0f, 1.0f);
const vector3 RayVec(2000.0f, 0.0f, 0.0f);

void BM_ClosestContactAlongRay(benchmark::State& state)
{
    physicsscene::Scene scene(Spheres());
    Physics::FilterSet shooter;
    shooter.AddEntityId(12345);
    Physics::Server* server = scene.project.server;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(server->GetClosestContactAlongRay(RayStart, RayVec, shooter));
    }
    if (10 != server->GetContactPoints().Size())
    {
        state.SkipWithError("the ray should pass through ten spheres");
    }
    state.counters["allocsPerRay"] =
        heapcount::Per([&] { server->GetClosestContactAlongRay(RayStart, RayVec, shooter); }, 100);
    physicsscene::ReportRatio(
        state, [&] { server->GetClosestContactAlongRay(RayStart, RayVec, shooter); },
        [&] { benchmark::DoNotOptimize(scene.raw.ClosestHit(RayStart, RayVec)); });
}
BENCHMARK(BM_ClosestContactAlongRay)->Unit(benchmark::kMicrosecond);

void BM_ClosestContactAlongRayRawOde(benchmark::State& state)
{
    physicsscene::Scene scene(Spheres());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(scene.raw.ClosestHit(RayStart, RayVec));
    }
}
BENCHMARK(BM_ClosestContactAlongRayRawOde)->Unit(benchmark::kMicrosecond);
}

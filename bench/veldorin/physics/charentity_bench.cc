//------------------------------------------------------------------------------
//  Character entities: one step of 20 characters walking over a ground mesh
//  of 10,000 triangles (each with its upright capsule body, angular motor,
//  ground ray and velocity force) - beside a plain ODE program doing the
//  same with the same triangles, reported as "xRawOde" (framework time /
//  plain ODE time, in alternating rounds).
//------------------------------------------------------------------------------
#include "support/physicsscene.h"

#include <benchmark/benchmark.h>

namespace
{
/// feet on the ground, in four rows of five
physicsscene::Description Walkers()
{
    physicsscene::Description d;
    d.ground = true;
    for (int i = 0; i < 20; i++)
    {
        const float x = float(4 * (i % 5) - 10);
        const float z = float(4 * (i / 5) - 40);
        physicsscene::Character c;
        c.feet = vector3(x, physicsscene::GroundHeight(x, z), z);
        c.walk = vector3(0.5f * float(i % 3) - 0.5f, 0.0f, 1.5f + 0.1f * float(i % 4));
        d.characters.push_back(c);
    }
    return d;
}

void BM_StepCharactersOnTriangleMesh(benchmark::State& state)
{
    physicsscene::Scene scene(Walkers());
    if (nullptr == scene.project.ground->GetIndexBuffer())
    {
        state.SkipWithError("the ground mesh did not load");
        return;
    }
    for (auto _ : state)
    {
        scene.ProjectStep();
    }
    // every character stands on the ground
    int onGround = 0;
    for (const Ptr<Physics::CharEntity>& c : scene.project.characters)
    {
        onGround += (c->GetGroundMaterial() >= 0) ? 1 : 0;
    }
    state.counters["charactersOnGround"] = double(onGround);
    physicsscene::ReportRatio(state, [&] { scene.ProjectStep(); }, [&] { scene.RawStep(); });
}
BENCHMARK(BM_StepCharactersOnTriangleMesh)->Unit(benchmark::kMicrosecond);

void BM_StepCharactersOnTriangleMeshRawOde(benchmark::State& state)
{
    physicsscene::Scene scene(Walkers());
    for (auto _ : state)
    {
        scene.RawStep();
    }
}
BENCHMARK(BM_StepCharactersOnTriangleMeshRawOde)->Unit(benchmark::kMicrosecond);
}

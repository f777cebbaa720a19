//------------------------------------------------------------------------------
//  Triangle meshes: one step of 50 spheres falling onto and rolling over a
//  static ground mesh of 10,000 triangles, read from a mesh file through
//  the mesh shape - beside a plain ODE program stepping the same scene over
//  the same triangles, reported as "xRawOde" (framework time / plain ODE
//  time, in alternating rounds).
//------------------------------------------------------------------------------
#include "support/physicsscene.h"

#include <benchmark/benchmark.h>

namespace
{
physicsscene::Description Spheres()
{
    physicsscene::Description d;
    d.ground = true;
    d.radius = 0.5f;
    // so spheres keep touching the ground
    d.pull = 9.81;
    for (int i = 0; i < 50; i++)
    {
        physicsscene::Body b;
        b.start = vector3(float(4 * (i % 10) - 18), 1.5f, float(4 * (i / 10) - 40));
        b.velocity = vector3(0.5f * float(i % 3), -1.0f, 2.0f + 0.1f * float(i % 7));
        d.bodies.push_back(b);
    }
    return d;
}

void BM_StepSpheresOnTriangleMesh(benchmark::State& state)
{
    physicsscene::Scene scene(Spheres());
    Physics::MeshShape* ground = scene.project.ground;
    if ((nullptr == ground->GetIndexBuffer()) ||
        (3 * 2 * physicsscene::GridX * physicsscene::GridZ != ground->GetNumIndices()))
    {
        state.SkipWithError("the ground mesh did not load");
        return;
    }
    for (auto _ : state)
    {
        scene.ProjectStep();
    }
    state.counters["triangles"] = double(ground->GetNumIndices() / 3);
    state.counters["groundContactsPerStep"] = double(ground->GetNumCollisions()) / double(scene.projectSteps);
    physicsscene::ReportRatio(state, [&] { scene.ProjectStep(); }, [&] { scene.RawStep(); });
}
BENCHMARK(BM_StepSpheresOnTriangleMesh)->Unit(benchmark::kMicrosecond);

void BM_StepSpheresOnTriangleMeshRawOde(benchmark::State& state)
{
    physicsscene::Scene scene(Spheres());
    for (auto _ : state)
    {
        scene.RawStep();
    }
}
BENCHMARK(BM_StepSpheresOnTriangleMeshRawOde)->Unit(benchmark::kMicrosecond);
}

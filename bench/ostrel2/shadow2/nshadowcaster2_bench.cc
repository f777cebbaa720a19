//------------------------------------------------------------------------------
//  Shadow casters on the null device: building the volume of a closed
//  1000-triangle torus for a point light (the lit flags recomputed because
//  the light moved, or kept because it did not), and a skinned caster of
//  a 2000-vertex torus skinned by four joints and built again, as the
//  shadow skin shape node makes it do once per shadow light and frame.
//------------------------------------------------------------------------------
#include "character/ncharskeleton.h"
#include "gfx2/nmesh2.h"
#include "mathlib/nmath.h"
#include "ostrel2/gfx2/meshfiles.h"
#include "shadow2/nshadowserver2.h"
#include "shadow2/nskinnedshadowcaster2.h"
#include "support/enginescene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

/// A closed torus of rings x segments quads as an "ovx2" file: positions
/// only, or with weights and joint indices (joint by ring quarter).
std::string Torus(int rings, int segments, bool skinned)
{
    meshfiles::Mesh m;
    m.width = skinned ? 11 : 3;
    m.components = skinned ? (nMesh2::Coord | nMesh2::Weights | nMesh2::JIndices) : nMesh2::Coord;
    for (int r = 0; r < rings; r++)
    {
        const float a = N_PI * 2.0f * float(r) / float(rings);
        for (int s = 0; s < segments; s++)
        {
            const float b = N_PI * 2.0f * float(s) / float(segments);
            const float rad = 2.0f + 0.5f * std::cos(b);
            m.vertices.insert(m.vertices.end(), {rad * std::cos(a), 0.5f * std::sin(b), rad * std::sin(a)});
            if (skinned)
            {
                const float joint = float((4 * r) / rings);
                m.vertices.insert(m.vertices.end(),
                                  {0.75f, 0.25f, 0.0f, 0.0f, joint, float((int(joint) + 1) % 4), 0, 0});
            }
        }
    }
    // each quad: two triangles; edges: its diagonal, and the two sides it
    // shares with the next quads (each edge's first face runs from its
    // first vertex to its second)
    auto vertex = [&](int r, int s) { return (r % rings) * segments + (s % segments); };
    auto face = [&](int r, int s, int half) { return 2 * ((r % rings) * segments + (s % segments)) + half; };
    for (int r = 0; r < rings; r++)
    {
        for (int s = 0; s < segments; s++)
        {
            const int a = vertex(r, s), b = vertex(r + 1, s), c = vertex(r + 1, s + 1), d = vertex(r, s + 1);
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
            m.edges.insert(m.edges.end(), {face(r, s, 1), face(r, s, 0), a, c});
            m.edges.insert(m.edges.end(), {face(r, s, 0), face(r + 1, s, 1), b, c});
            m.edges.insert(m.edges.end(), {face(r, s, 1), face(r, s + 1, 0), c, d});
        }
    }
    m.groups = {0, rings * segments, 0, int(m.indices.size()) / 3, 0, int(m.edges.size()) / 4};
    return meshfiles::Ovx2(m);
}

/// the engine on the null device with the shadow server open
class World
{
public:
    World() : engine({nServerTable::Shadow})
    {
        this->engine.OpenDisplay();
        this->shadow = this->engine.world.Get<nShadowServer2>(nServerTable::Shadow);
        this->shadow->Open();
    }
    ~World() { this->shadow->Close(); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// a loaded caster of the content
    nShadowCaster2* Caster(int type, const std::string& name, const std::string& content)
    {
        const std::string path = this->engine.File(name, content);
        nShadowCaster2* caster = this->shadow->NewShadowCaster(type, nullptr);
        caster->SetFilename(nString(path.c_str()));
        if (!caster->Load())
        {
            fprintf(stderr, "the caster of %s does not load\n", path.c_str());
            abort();
        }
        return caster;
    }

    enginescene::World engine;
    nShadowServer2* shadow;
};

nLight PointLight()
{
    nLight light;
    light.SetType(nLight::Point);
    light.SetRange(100.0f);
    return light;
}

void BM_StaticVolumeSetup1000Triangles(benchmark::State& state)
{
    World world;
    nShadowCaster2* caster = world.Caster(nShadowServer2::Static, "torus.ovx2", Torus(20, 25, false));
    const bool moving = (state.range(0) != 0);
    const nLight light = PointLight();
    matrix44 m;
    m.Translate(vector3(1.0f, 4.0f, 0.5f));
    int frame = 0;
    for (auto _ : state)
    {
        if (moving)
        {
            // farther than the tolerance: the flags are recomputed
            m.SetTranslation(vector3(1.0f + 0.01f * float(frame++ % 50), 4.0f, 0.5f));
        }
        caster->SetupShadowVolume(light, m);
        benchmark::DoNotOptimize(caster->GetNumDrawIndices());
    }
    state.SetLabel(moving ? "light moves" : "light still");
    state.counters["indices"] = caster->GetNumDrawIndices();
    caster->Release();
}
BENCHMARK(BM_StaticVolumeSetup1000Triangles)->Arg(1)->Arg(0);

void BM_SkinnedCasterUpdate2000Vertices(benchmark::State& state)
{
    World world;
    nSkinnedShadowCaster2* caster = static_cast<nSkinnedShadowCaster2*>(
        world.Caster(nShadowServer2::Skinned, "skin.ovx2", Torus(40, 50, true)));
    nCharSkeleton skeleton;
    skeleton.BeginJoints(4);
    for (int i = 0; i < 4; i++)
    {
        skeleton.SetJoint(i, i - 1, vector3(0.0f, 0.5f, 0.0f), quaternion(), vector3(1.0f, 1.0f, 1.0f), "j");
    }
    skeleton.EndJoints();
    const nLight light = PointLight();
    matrix44 m;
    m.Translate(vector3(1.0f, 6.0f, 0.5f));
    int frame = 0;
    for (auto _ : state)
    {
        // posed by the animator, then handed over: skinned and rebuilt
        skeleton.GetJointAt(1).SetTranslation(vector3(0.01f * float(frame++ % 50), 0.5f, 0.0f));
        skeleton.Evaluate();
        caster->SetCharSkeleton(&skeleton);
        caster->SetupShadowVolume(light, m);
        benchmark::DoNotOptimize(caster->GetNumDrawIndices());
    }
    state.counters["indices"] = caster->GetNumDrawIndices();
    caster->Release();
}
BENCHMARK(BM_SkinnedCasterUpdate2000Vertices);
}

BENCHMARK_MAIN();

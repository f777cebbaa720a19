//------------------------------------------------------------------------------
//  Frames of both particle systems, simulated and written into the dynamic
//  meshes, drawn inside a scene and a pass of the particle effect on the
//  Direct3D 9 server over the null device, which keeps no record.
//
//  Classic: 10 emitters of 1000 particles, the whole pool of 10,000.
//  Second: 50 emitters of 200 particles.
//
//  Each frame also reports the heap allocations it made ("allocs/frame"),
//  which must be 0 once the emitters have filled up.
//------------------------------------------------------------------------------
#include "gfx2/nmesh2.h"
#include "gfx2/nshader2.h"
#include "kernel/ntimeserver.h"
#include "particle/nparticle2emitter.h"
#include "particle/nparticleemitter.h"
#include "particle/nparticleserver.h"
#include "particle/nparticleserver2.h"

#include "support/enginescene.h"
#include "support/heapcount.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
// One 60 Hz frame step. Both frame lambdas advance their clock by it, so the 120 warm-up frames in
// Measure come to 2 seconds of emitter time.
const float FrameTime = 1.0f / 60.0f;

/// the servers with the display open inside a scene and a pass of the
/// particle effect, and an emitter mesh: a ring of 64 vertices pointing out
struct World
{
    World() : engine({nServerTable::Particle, nServerTable::Particle2})
    {
        // The display must be open before the mesh, the shader and the frame below use the
        // graphics server.
        this->engine.OpenDisplay();
        this->particles = this->engine.world.Get<nParticleServer>(nServerTable::Particle);
        this->particles2 = this->engine.world.Get<nParticleServer2>(nServerTable::Particle2);
        // With the time server stopped, the clock does not run on its own. BM_SecondFrame sets the
        // time explicitly every frame.
        nTimeServer::Instance()->StopTime();

        nGfxServer2* gfx = this->engine.gfx;
        nMesh2* m = gfx->NewMesh("ring");
        // Each of the 64 vertices holds Coord and Normal, 6 floats, matching the component mask
        // set below.
        const int n = 64;
        // the emitters read the vertices back
        m->SetVertexUsage(nMesh2::UsageReadWrite);
        m->SetIndexUsage(nMesh2::UsageReadWrite);
        m->SetVertexComponents(nMesh2::Coord | nMesh2::Normal);
        m->SetNumVertices(n);
        m->SetNumIndices(n);
        m->SetNumGroups(1);
        m->GetGroup(0).SetNumVertices(n);
        m->GetGroup(0).SetNumIndices(n);
        m->Load();
        float* vertices = m->LockVertices();
        for (int i = 0; i < n; i++)
        {
            // Evenly spaced angles around the unit circle in the y = 0 plane. For example, i = 16
            // gives a ≈ π/2, so the position is (≈0, 0, 1) and the normal is (≈0, 1, 1).
            const float a = 6.2831855f * float(i) / float(n);
            const float v[6] = {std::cos(a), 0.0f, std::sin(a), std::cos(a), 1.0f, std::sin(a)};
            // Vertex i starts at float i * 6: the position first, then the normal.
            std::copy(v, v + 6, vertices + i * 6);
        }
        m->UnlockVertices();
        ushort* indices = m->LockIndices();
        for (int i = 0; i < n; i++)
        {
            // One index per vertex, in order, filling the group's 64 indices.
            indices[i] = ushort(i);
        }
        m->UnlockIndices();
        this->mesh = m;

        this->shader = gfx->NewShader("particle");
        this->shader->SetFilename("shaders:particle.fx");
        this->shader->Load();
        // The frame, scene, shader and pass are opened once and stay open across every frame the
        // benchmarks run, so each emitter's Render draws inside them. The destructor closes them
        // in reverse order.
        gfx->BeginFrame();
        gfx->BeginScene();
        gfx->SetShader(this->shader);
        this->shader->Begin(true);
        this->shader->BeginPass(0);
    }
    ~World()
    {
        this->shader->EndPass();
        this->shader->End();
        nGfxServer2* gfx = this->engine.gfx;
        gfx->EndScene();
        gfx->PresentScene();
        gfx->EndFrame();
        // emitters2 is filled only by BM_SecondFrame. Each of its emitters is given back to the
        // second server before the shader and mesh are released.
        for (nParticle2Emitter* e : this->emitters2)
        {
            this->particles2->DeleteEmitter(e);
        }
        this->shader->Release();
        this->mesh->Release();
    }

    enginescene::World engine;
    nParticleServer* particles;
    nParticleServer2* particles2;
    nMesh2* mesh;
    nShader2* shader;
    std::vector<nParticle2Emitter*> emitters2;
};

/// two seconds of frames fill the emitters, then the measured frames with
/// the allocations they made
void Measure(benchmark::State& state, const std::function<void()>& frame)
{
    // 120 frames of 1/60 s is 2 s, twice the 1 s particle lifetime. Emission and expiry are
    // therefore both running before counting starts.
    for (int i = 0; i < 120; i++)
    {
        frame();
    }
    // The counter is read after the warm-up, so only the timed frames count. For example, 0 new
    // allocations over 500 iterations reports 0 allocs/frame.
    const long before = heapcount::Allocations().load();
    for (auto _ : state)
    {
        frame();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(double(heapcount::Allocations().load() - before) / double(state.iterations()));
}

nEnvelopeCurve Constant(float v)
{
    // The same v is given for all four leading values of the curve.
    return nEnvelopeCurve(v, v, v, v, 0.2f, 0.8f, 0.0f, 0.0f, 0);
}

void BM_ClassicFrame(benchmark::State& state)
{
    World w;
    // Emitters are kept by key and looked up with FindEmitter each frame, so the lookup is part of
    // the measured time.
    std::vector<int> keys;
    for (int i = 0; i < 10; i++)
    {
        nParticleEmitter* e = w.particles->CreateEmitter();
        e->SetEmitterMesh(w.mesh);
        matrix44 m;
        m.Translate(vector3(float(i), 0.0f, -5.0f));
        e->SetTransform(m);
        e->SetWind({1.0f, 0.0f, 0.0f, 0.5f});
        e->SetSpreadAngle(20.0f);
        // 1000 per second with a 1 s lifetime keeps about 1000 alive per emitter. Ten emitters
        // make the 10,000 of the pool.
        e->SetCurve(nParticleEmitter::EmissionFrequency, Constant(1000.0f));
        e->SetCurve(nParticleEmitter::ParticleLifeTime, Constant(1.0f));
        e->SetCurve(nParticleEmitter::ParticleStartVelocity, Constant(2.0f));
        e->SetCurve(nParticleEmitter::ParticleWeight, Constant(1.0f));
        e->SetCurve(nParticleEmitter::ParticleScale, Constant(0.2f));
        e->SetCurve(nParticleEmitter::ParticleAlpha, Constant(1.0f));
        e->SetCurve(nParticleEmitter::ParticleAirResistance, Constant(0.5f));
        keys.push_back(e->GetKey());
    }
    float t = 0.0f;
    long living = 0;
    auto frame = [&]() {
        // living is reset every frame, so after Measure it holds the last frame's count, reported
        // as "particles".
        living = 0;
        for (int key : keys)
        {
            nParticleEmitter* e = w.particles->FindEmitter(key);
            e->Trigger(t);
            e->Render(t);
            // Walks from the oldest particle through GetNewer until it returns null, counting one
            // per particle.
            for (nParticle* const* p = e->GetOldest(); p; p = e->GetNewer(p))
            {
                living++;
            }
        }
        // The server's Trigger runs once, after all emitters have been triggered and rendered.
        w.particles->Trigger();
        t += FrameTime;
    };
    Measure(state, frame);
    state.counters["particles"] = double(living);
}
BENCHMARK(BM_ClassicFrame)->Unit(benchmark::kMicrosecond);

void BM_SecondFrame(benchmark::State& state)
{
    World w;
    // 200 per second living a second: 200 each
    std::vector<float> table(nParticle2Emitter::CurveSamples * nParticle2Emitter::CurveTypeCount, 0.0f);
    for (int row = 0; row < nParticle2Emitter::CurveSamples; row++)
    {
        // Row-major layout: row r starts at float r * CurveTypeCount.
        float* r = &table[size_t(row) * nParticle2Emitter::CurveTypeCount];
        r[nParticle2Emitter::EmissionFrequency] = 200.0f;
        r[nParticle2Emitter::ParticleLifeTime] = 1.0f;
        r[nParticle2Emitter::ParticleStartVelocity] = 2.0f;
        r[nParticle2Emitter::ParticleSize] = 0.2f;
        r[nParticle2Emitter::ParticleSpreadMax] = 20.0f;
        r[nParticle2Emitter::ParticleAlpha] = 255.0f;
        r[nParticle2Emitter::ParticleAirResistance] = 0.5f;
        // 0xffffff is 16777215, below 2^24, so the float holds it exactly.
        r[nParticle2Emitter::StaticRGBCurve] = float(0xffffff);
        r[nParticle2Emitter::ParticleVelocityFactor] = 1.0f;
        r[nParticle2Emitter::ParticleMass] = 1.0f;
        r[nParticle2Emitter::TimeManipulator] = 1.0f;
    }
    for (int i = 0; i < 50; i++)
    {
        nParticle2Emitter* e = w.particles2->CreateEmitter();
        // All 50 emitters share this one table through the pointer.
        e->SetStaticCurvePtr(table.data());
        e->SetEmitterMesh(w.mesh);
        matrix44 m;
        // Emitters sit on a grid 10 wide. For example, i = 23 lands at x = 3, y = 2.
        m.Translate(vector3(float(i % 10), float(i / 10), -5.0f));
        e->SetTransform(m);
        e->SetWind({1.0f, 0.0f, 0.0f, 0.5f});
        e->SetGravity(-9.81f);
        // The benchmark argument picks the variant: 0 gives no stretch, 1 gives a stretch of 0.1.
        e->SetParticleStretch(state.range(0) ? 0.1f : 0.0f);
        e->SetIsSetUp(true);
        w.emitters2.push_back(e);
    }
    double t = 0.0;
    long living = 0;
    auto frame = [&]() {
        // The time server is stopped in World, so the frame's time is set here before the server's
        // Trigger runs.
        nTimeServer::Instance()->SetTime(t);
        w.particles2->Trigger();
        living = 0;
        for (nParticle2Emitter* e : w.emitters2)
        {
            e->Render(float(t));
            // GetNumParticles is summed over all 50 emitters. At 200 per second and a 1 s
            // lifetime, that is about 10,000.
            living += e->GetNumParticles();
        }
        t += FrameTime;
    };
    Measure(state, frame);
    state.counters["particles"] = double(living);
}
// 0: plain quads, 1: single stretch
BENCHMARK(BM_SecondFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}

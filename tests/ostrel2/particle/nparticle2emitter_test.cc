//------------------------------------------------------------------------------
//  The second particle server and emitter: the sampled table, sizing,
//  precalculation, the step's motion and emission, time manipulation,
//  idling and sleep, and the three vertex writers.
//------------------------------------------------------------------------------
#include "particletest.h"

#include "kernel/ntimeserver.h"
#include "particle/nparticle2emitter.h"

#include <cmath>

namespace
{
using E = nParticle2Emitter;

/// a sampled table whose columns hold constants
class Table
{
public:
    // Every other column stays 0. Mass, velocity factor and time manipulator are 1, so motion and
    // time run unscaled by default.
    Table()
    {
        this->Set(E::ParticleMass, 1.0f);
        this->Set(E::ParticleVelocityFactor, 1.0f);
        this->Set(E::TimeManipulator, 1.0f);
    }
    void Set(int column, float value)
    {
        for (int row = 0; row < E::CurveSamples; row++)
        {
            // Rows are stored one after another: row r, column c sits at r * CurveTypeCount + c.
            this->rows[row * E::CurveTypeCount + column] = value;
        }
    }
    // Both first and last are included.
    void SetRows(int column, int first, int last, float value)
    {
        for (int row = first; row <= last; row++)
        {
            this->rows[row * E::CurveTypeCount + column] = value;
        }
    }
    const float* Get() const { return this->rows; }

private:
    float rows[E::CurveSamples * E::CurveTypeCount] = {};
};
}

class SecondEmitterTest : public ParticleTest
{
protected:
    /// a set-up emitter on the point-up mesh reading the table
    nParticle2Emitter* NewEmitter()
    {
        // The emitter keeps the table's pointer, so later Set calls on the table change what it
        // reads on the next Trigger.
        nParticle2Emitter* e = this->particleServer2->CreateEmitter();
        e->SetStaticCurvePtr(this->table.Get());
        e->SetEmitterMesh(this->PointUpMesh());
        // Trigger and Render do nothing until this is set, as the test below shows.
        e->SetIsSetUp(true);
        // Kept so that TearDown deletes it.
        this->emitters.push_back(e);
        return e;
    }
    void TearDown() override
    {
        // The emitters are deleted before the base fixture tears down.
        for (nParticle2Emitter* e : this->emitters)
        {
            this->particleServer2->DeleteEmitter(e);
        }
        ParticleTest::TearDown();
    }

    Table table;
    std::vector<nParticle2Emitter*> emitters;
};

TEST(nParticle2Emitter, ColoursPackIntoOneFloat)
{
    struct Case
    {
        float r, g, b;
        float packed;
    };
    // Each channel is scaled by 255, truncated and clamped into its byte: red in bits 16-23, green
    // in 8-15, blue in 0-7. For example 0.5 gives 127 and 0.2 gives 51. Values up to 0xffffff fit
    // a float exactly.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, float(0xffffff)},
        {1.0f, 0.5f, 0.0f, float((255 << 16) | (127 << 8))},
        {0.0f, 0.0f, 0.2f, float(51)},
        // outside [0, 1]: each stays in its own byte
        {2.0f, -1.0f, 0.0f, float(255 << 16)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.packed, nParticle2Emitter::PackColor(c.r, c.g, c.b)) << c.r << " " << c.g << " " << c.b;
    }
}

TEST(nParticle2Emitter, TablePositionsArePercentsClampedToTheTable)
{
    // The position is scaled to a percent and truncated into 0..99: 0.019 gives 1, 1.0 and 7.0
    // give 99, and negative positions and NaN give 0.
    const std::pair<float, int> cases[] = {{0.0f, 0},  {0.005f, 0}, {0.019f, 1}, {0.5f, 50}, {0.999f, 99},
                                           {1.0f, 99}, {7.0f, 99},  {-0.5f, 0},  {std::nanf(""), 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.second, nParticle2Emitter::TableIndex(c.first)) << c.first;
    }
}

TEST_F(SecondEmitterTest, NothingHappensUntilTheNodeSetsItUp)
{
    nParticle2Emitter* e = this->NewEmitter();
    e->SetIsSetUp(false);
    e->Trigger(1.0f);
    this->Render(e, 1.0f);
    EXPECT_FALSE(e->IsAllocated());
    // The emitter allocates no storage and nothing is drawn.
    EXPECT_TRUE(this->draws.empty());
}

TEST_F(SecondEmitterTest, StorageIsSizedFromTheTablesLargestValues)
{
    table.SetRows(E::EmissionFrequency, 10, 20, 8.0f);
    table.SetRows(E::ParticleLifeTime, 70, 80, 2.5f);
    nParticle2Emitter* e = this->NewEmitter();
    e->Trigger(0.0f);
    EXPECT_TRUE(e->IsAllocated());
    // The largest frequency times the largest lifetime, even though they come from different rows:
    // 8 * 2.5 = 20.
    EXPECT_EQ(20, e->GetMaxParticles());

    // zero everywhere: storage for nothing; huge: the documented cap
    Table zero;
    nParticle2Emitter* none = this->NewEmitter();
    none->SetStaticCurvePtr(zero.Get());
    none->Trigger(0.0f);
    EXPECT_EQ(0, none->GetMaxParticles());
    none->Trigger(5.0f);
    EXPECT_EQ(0, none->GetNumParticles());
    Table huge;
    huge.Set(E::EmissionFrequency, 1e9f);
    huge.Set(E::ParticleLifeTime, 1e9f);
    nParticle2Emitter* capped = this->NewEmitter();
    capped->SetStaticCurvePtr(huge.Get());
    capped->Trigger(0.0f);
    // 1e9 * 1e9 particles is capped at MaxParticles.
    EXPECT_EQ(nParticle2Emitter::MaxParticles, capped->GetMaxParticles());
}

TEST_F(SecondEmitterTest, ResizeKeepsWhatFits)
{
    table.Set(E::EmissionFrequency, 4.0f);
    table.Set(E::ParticleLifeTime, 10.0f);
    nParticle2Emitter* e = this->NewEmitter();
    e->Trigger(0.0f);
    e->Trigger(2.0f);
    // 4 per second over 2 s gives 8, with room for 4 * 10 = 40.
    ASSERT_EQ(8, e->GetNumParticles());
    const vector3 oldest = e->GetParticles()[0].pos;
    table.Set(E::ParticleLifeTime, 0.5f);
    e->ResizeParticles();
    // The new size is 4 * 0.5 = 2. The first records are kept, with the oldest still at index 0.
    EXPECT_EQ(2, e->GetMaxParticles());
    EXPECT_EQ(2, e->GetNumParticles());
    EXPECT_EQ(oldest, e->GetParticles()[0].pos);
}

TEST_F(SecondEmitterTest, AStepMovesWithTheOldVelocityThenAccelerates)
{
    table.Set(E::EmissionFrequency, 10.0f);
    table.Set(E::ParticleLifeTime, 10.0f);
    table.Set(E::ParticleStartVelocity, 2.0f);
    table.Set(E::ParticleAirResistance, 0.5f);
    table.Set(E::ParticleRotationVelocity, 3.0f);
    nParticle2Emitter* e = this->NewEmitter();
    e->SetWind({1.0f, 0.0f, 0.0f, 2.0f});
    e->SetGravity(-1.0f);
    e->Trigger(0.0f);
    e->Trigger(0.1f);
    ASSERT_EQ(1, e->GetNumParticles());
    const nParticle2& p = e->GetParticles()[0];
    // emitted 0.1 s before the end of its step: already under way
    EXPECT_FLOAT_EQ(0.1f, p.lifeTime);
    // The point-up mesh emits along +y at 2 units per second, so 0.1 s of motion puts the particle
    // at 0.2.
    EXPECT_TRUE(p.pos.IsEqual(vector3(0.0f, 0.2f, 0.0f), 1e-6f));
    EXPECT_TRUE(p.startPos.IsEqual(vector3(), 1e-6f));
    EXPECT_TRUE(p.vel.IsEqual(vector3(0.0f, 2.0f, 0.0f), 1e-6f));
    // This is 1 / 10, the lifetime in the table.
    EXPECT_FLOAT_EQ(0.1f, p.oneDivMaxLifeTime);

    e->Trigger(0.2f);
    // mass * (wind * strength * air resistance + gravity)
    EXPECT_TRUE(p.acc.IsEqual(vector3(1.0f, -1.0f, 0.0f), 1e-6f));
    // The position first moves by the old velocity, 0.2 + 2 * 0.1 = 0.4. Only then is the velocity
    // changed by acc * 0.1, giving (0.1, 1.9).
    EXPECT_TRUE(p.pos.IsEqual(vector3(0.0f, 0.4f, 0.0f), 1e-5f));
    EXPECT_TRUE(p.vel.IsEqual(vector3(0.1f, 1.9f, 0.0f), 1e-5f));
    EXPECT_NEAR(0.3f, p.rotation, 1e-5f);
    EXPECT_NEAR(0.2f, p.lifeTime, 1e-6f);
}

TEST_F(SecondEmitterTest, PrecalculationRunsTenthsUpToTheTime)
{
    table.Set(E::EmissionFrequency, 10.0f);
    table.Set(E::ParticleLifeTime, 100.0f);
    nParticle2Emitter* e = this->NewEmitter();
    // The emitter starts 1 s before the first Trigger time, so 5 - 1 = 4.
    e->SetPrecalcTime(1.0f);
    e->Trigger(5.0f);
    // eleven steps from 4.0 to 5.0; the first has no time, each other emits one
    EXPECT_FLOAT_EQ(4.0f, e->GetStartTime());
    EXPECT_FLOAT_EQ(5.0f, e->GetLastEmitTime());
    // Ten steps each emit one particle at 10 per second; the range allows for rounding in the 0.1
    // s steps.
    ASSERT_GE(e->GetNumParticles(), 9);
    EXPECT_LE(e->GetNumParticles(), 10);
    EXPECT_NEAR(1.0f, e->GetParticles()[0].lifeTime, 0.02f);

    // time running backwards restarts it with the precalculation
    e->Trigger(3.0f);
    // The restart again begins 1 s back, at 3 - 1 = 2.
    EXPECT_FLOAT_EQ(2.0f, e->GetStartTime());
    EXPECT_NEAR(1.0f, e->GetParticles()[0].lifeTime, 0.02f);
    EXPECT_LE(e->GetNumParticles(), 10);

    // an absurd history is cut to ten minutes
    nParticle2Emitter* huge = this->NewEmitter();
    huge->SetPrecalcTime(1e9f);
    huge->SetLoop(false);
    huge->Trigger(1000.0f);
    // 1e9 s is cut to 600 s, so the start is 1000 - 600 = 400.
    EXPECT_NEAR(400.0f, huge->GetStartTime(), 1e-3f);
    EXPECT_FLOAT_EQ(1000.0f, huge->GetLastEmitTime());
}

TEST_F(SecondEmitterTest, TilesPickAStripOfTheTexture)
{
    table.Set(E::EmissionFrequency, 100.0f);
    table.Set(E::ParticleLifeTime, 10.0f);
    nParticle2Emitter* e = this->NewEmitter();
    e->SetTileTexture(4);
    e->Trigger(0.0f);
    e->Trigger(1.0f);
    // 100 particles per second for 1 s should make every strip appear.
    ASSERT_GT(e->GetNumParticles(), 50);
    bool seen[4] = {};
    for (int i = 0; i < e->GetNumParticles(); i++)
    {
        const nParticle2& p = e->GetParticles()[i];
        EXPECT_EQ(0.0f, p.uvminx);
        EXPECT_EQ(1.0f, p.uvmaxx);
        // Each particle takes a whole row of u and one quarter of v: strip k covers k * 0.25 up to
        // k * 0.25 + 0.25.
        const int strip = int(p.uvminy * 4.0f);
        ASSERT_GE(strip, 0);
        ASSERT_LT(strip, 4);
        EXPECT_FLOAT_EQ(float(strip) * 0.25f, p.uvminy);
        EXPECT_FLOAT_EQ(p.uvminy + 0.25f, p.uvmaxy);
        seen[strip] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

TEST_F(SecondEmitterTest, TheTimeManipulatorScalesElapsedTime)
{
    table.Set(E::EmissionFrequency, 4.0f);
    table.Set(E::ParticleLifeTime, 100.0f);
    table.Set(E::ParticleStartVelocity, 1.0f);
    nParticle2Emitter* e = this->NewEmitter();
    e->Trigger(0.0f);
    e->Trigger(1.0f);
    // 4 per second for 1 s gives 4 particles.
    ASSERT_EQ(4, e->GetNumParticles());
    const float age = e->GetParticles()[0].lifeTime;
    const vector3 pos = e->GetParticles()[0].pos;

    // zero freezes motion and emission
    table.Set(E::TimeManipulator, 0.0f);
    e->Trigger(3.0f);
    EXPECT_EQ(4, e->GetNumParticles());
    EXPECT_EQ(age, e->GetParticles()[0].lifeTime);
    EXPECT_EQ(pos, e->GetParticles()[0].pos);

    // negative acts as its size: half speed
    table.Set(E::TimeManipulator, -0.5f);
    // 2 s of frame time at a size of 0.5 is 1 s of emitter time: 4 more particles, and every age
    // grows by 1.
    e->Trigger(5.0f);
    EXPECT_EQ(8, e->GetNumParticles());
    EXPECT_FLOAT_EQ(age + 1.0f, e->GetParticles()[0].lifeTime);
}

TEST_F(SecondEmitterTest, TimeHeldBackByAZeroFrequencyComesOutAsABurst)
{
    // silent for the first half of the period, then 4 per second
    table.SetRows(E::EmissionFrequency, 50, 99, 4.0f);
    table.Set(E::ParticleLifeTime, 100.0f);
    nParticle2Emitter* e = this->NewEmitter();
    for (int t = 0; t <= 4; t++)
    {
        e->Trigger(float(t));
    }
    EXPECT_EQ(0, e->GetNumParticles());
    // Four seconds of frames built up as unspent time while no particle came out.
    EXPECT_FLOAT_EQ(4.0f, e->GetRemainingTime());
    e->Trigger(5.0f);
    // The held 4 s plus this step's 1 s, at 4 per second, gives 20.
    EXPECT_EQ(20, e->GetNumParticles());
}

TEST_F(SecondEmitterTest, TheStartDelayAndTheEndOfANonLoopingPeriod)
{
    table.Set(E::EmissionFrequency, 4.0f);
    table.Set(E::ParticleLifeTime, 1.0f);
    nParticle2Emitter* e = this->NewEmitter();
    e->SetStartDelay(1.0f);
    e->SetEmissionDuration(2.0f);
    e->SetLoop(false);
    e->Trigger(0.0f);
    e->Trigger(0.5f);
    EXPECT_EQ(0, e->GetNumParticles());
    // the first step ending after the delay emits its whole time
    e->Trigger(1.5f);
    // The step from 0.5 to 1.5 emits its whole 1 s at 4 per second, including the half before the
    // delay ends.
    EXPECT_EQ(4, e->GetNumParticles());
    e->Trigger(2.5f);
    e->Trigger(3.5f);
    // With a 1 s lifetime, the particles that die are replaced one for one, so the count stays at
    // 4.
    EXPECT_EQ(4, e->GetNumParticles());
    // past start + duration + delay: nothing new, the old ones die out
    e->Trigger(4.5f);
    // 4.5 is past 0 + 2 + 1 = 3, so nothing new is emitted and the last particles reach their 1 s
    // lifetime.
    EXPECT_EQ(0, e->GetNumParticles());
    EXPECT_FALSE(e->HasLooped());
}

TEST_F(SecondEmitterTest, OutOfRangeEmittersFreezeAndResume)
{
    table.Set(E::EmissionFrequency, 4.0f);
    table.Set(E::ParticleLifeTime, 100.0f);
    nParticle2Emitter* e = this->NewEmitter();
    e->SetLoop(false);
    e->SetActivityDistance(10.0f);
    e->Trigger(0.0f);
    e->Trigger(1.0f);
    ASSERT_EQ(4, e->GetNumParticles());
    const float age = e->GetParticles()[0].lifeTime;
    // A camera exactly at the activity distance already counts as out of range.
    this->CameraAt(vector3(0.0f, 0.0f, 10.0f));
    e->Trigger(5.0f);
    EXPECT_EQ(age, e->GetParticles()[0].lifeTime);
    // Frozen: the 4 s from 1 to 5 move the start time from 0 to 4, and the particles do not age.
    EXPECT_FLOAT_EQ(4.0f, e->GetStartTime());
    EXPECT_FLOAT_EQ(5.0f, e->GetLastEmitTime());
    this->CameraAt(vector3(0.0f, 0.0f, 9.0f));
    e->Trigger(6.0f);
    // Back in range, one more second emits 4 more particles and ages the first one by 1.
    EXPECT_EQ(8, e->GetNumParticles());
    EXPECT_FLOAT_EQ(age + 1.0f, e->GetParticles()[0].lifeTime);
}

TEST_F(SecondEmitterTest, AnIdleLoopingEmitterSleepsAfterThreeSecondsAndWakesWhenDrawn)
{
    table.Set(E::EmissionFrequency, 10.0f);
    table.Set(E::ParticleLifeTime, 1.0f);
    nParticle2Emitter* e = this->NewEmitter();
    e->SetEmissionDuration(1.0f);
    int frame = 0;
    float t = 0.0f;
    // drawn every frame until its period has restarted once
    for (; frame <= 12; frame++)
    {
        t = 0.1f * float(frame);
        e->Trigger(t);
        this->Render(e, t);
    }
    ASSERT_TRUE(e->HasLooped());
    ASSERT_GT(e->GetNumParticles(), 0);
    // no longer drawn: idle, frozen, and after 3 s asleep
    for (; !e->IsSleeping() && (frame < 100); frame++)
    {
        t = 0.1f * float(frame);
        e->Trigger(t);
    }
    EXPECT_TRUE(e->IsSleeping());
    EXPECT_GT(e->GetIdleTime(), 3.0f);
    // Frames are 0.1 s apart, so sleep begins within one frame after 3 s idle.
    EXPECT_LT(e->GetIdleTime(), 3.2f);
    EXPECT_EQ(nullptr, e->GetParticles());
    EXPECT_EQ(0, e->GetNumParticles());
    // sleeping through frames, even ones whose time runs backwards
    e->SetPrecalcTime(0.5f);
    // A sleeping emitter stays asleep and keeps no storage, even when time runs backwards.
    e->Trigger(t + 0.1f);
    e->Trigger(t - 1.0f);
    EXPECT_TRUE(e->IsSleeping());
    EXPECT_EQ(nullptr, e->GetParticles());

    // drawn again: storage back, restarted with its precalculation
    const float last = e->GetLastEmitTime();
    this->draws.clear();
    this->Render(e, last);
    EXPECT_FALSE(e->IsSleeping());
    ASSERT_NE(nullptr, e->GetParticles());
    // Drawing wakes it and restarts it with its 0.5 s precalculation before the render time.
    EXPECT_FLOAT_EQ(last - 0.001f - 0.5f, e->GetStartTime());
    EXPECT_GT(e->GetNumParticles(), 0);
    EXPECT_FALSE(this->draws.empty());
}

TEST_F(SecondEmitterTest, TheServerTriggersEveryEmitterWithTheTimeServersTime)
{
    table.Set(E::EmissionFrequency, 10.0f);
    table.Set(E::ParticleLifeTime, 10.0f);
    nParticle2Emitter* a = this->NewEmitter();
    nParticle2Emitter* b = this->NewEmitter();
    nTimeServer::Instance()->StopTime();
    nTimeServer::Instance()->SetTime(2.0);
    // The server's own time is replaced by the time server's stopped time of 2.0 when it triggers.
    particleServer2->SetTime(100.0);
    particleServer2->Trigger();
    EXPECT_EQ(2.0, particleServer2->GetTime());
    EXPECT_FLOAT_EQ(2.0f, a->GetLastEmitTime());
    EXPECT_FLOAT_EQ(2.0f, b->GetLastEmitTime());

    // deleting keeps the others in order; an unknown one is left alone
    nParticle2Emitter* c = this->NewEmitter();
    particleServer2->DeleteEmitter(b);
    // b is also dropped from the fixture's list, so TearDown does not delete it a second time.
    this->emitters.erase(this->emitters.begin() + 1);
    ASSERT_EQ(2, particleServer2->GetNumEmitters());
    EXPECT_EQ(a, particleServer2->GetEmitterAt(0));
    EXPECT_EQ(c, particleServer2->GetEmitterAt(1));
    // Deleting a null emitter stops the program.
    EXPECT_OSTREL_FATAL(particleServer2->DeleteEmitter(nullptr), "0 != emitter");
}

TEST_F(SecondEmitterTest, ThePlainWriterTurnsQuadsToTheCamera)
{
    table.Set(E::EmissionFrequency, 10.0f);
    table.Set(E::ParticleLifeTime, 10.0f);
    table.Set(E::ParticleSize, 2.0f);
    table.Set(E::ParticleAlpha, 128.0f);
    table.Set(E::StaticRGBCurve, 255.0f);
    nParticle2Emitter* e = this->NewEmitter();
    e->SetStartRotationMin(1.0f);
    e->SetStartRotationMax(1.0f);
    matrix44 viewer;
    viewer.RotateY(0.5f);
    gfx->SetTransform(nGfxServer2::View, [&] {
        matrix44 v = viewer;
        v.Invert();
        return v;
    }());
    e->Trigger(0.0f);
    e->Trigger(0.1f);
    this->draws.clear();
    this->Render(e, 0.1f);
    ASSERT_EQ(1u, this->draws.size());
    const ParticleTest::Draw& d = this->draws[0];
    EXPECT_EQ(0, d.mesh.compare(0, 10, "particle2_"));
    // One particle gives six vertices, two triangles, of 12 floats each.
    ASSERT_EQ(6, d.numVertices);
    const nParticle2& p = e->GetParticles()[0];
    const vector3 right = gfx->GetTransform(nGfxServer2::InvView).XAxis();
    const float uv[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
    // The corners of the two triangles are 0, 1, 2 and 0, 2, 3, matching the uv table.
    const float angle[6] = {0, 1, 2, 0, 2, 3};
    for (int v = 0; v < 6; v++)
    {
        // Floats per vertex: position 0-2, camera right 3-5, uv 6-7, alpha 8, angle 9, size 10,
        // colour 11.
        const float* f = &d.floats[size_t(v) * 12];
        EXPECT_TRUE(vector3(f[0], f[1], f[2]).IsEqual(p.pos, 1e-6f));
        EXPECT_TRUE(vector3(f[3], f[4], f[5]).IsEqual(right, 1e-6f));
        EXPECT_EQ(uv[v][0], f[6]) << v;
        EXPECT_EQ(uv[v][1], f[7]) << v;
        EXPECT_EQ(128.0f, f[8]);
        // The angle is the start rotation 1 plus 3π/4, plus a quarter turn (π/2) for each corner
        // number.
        EXPECT_FLOAT_EQ(1.0f + 2.3561945f + angle[v] * 1.5707964f, f[9]) << v;
        EXPECT_EQ(2.0f, f[10]);
        EXPECT_EQ(255.0f, f[11]);
    }
}

TEST_F(SecondEmitterTest, StretchedParticlesReachBackAlongTheirPath)
{
    table.Set(E::EmissionFrequency, 10.0f);
    table.Set(E::ParticleLifeTime, 10.0f);
    table.Set(E::ParticleStartVelocity, 2.0f);
    table.Set(E::ParticleAlpha, 100.0f);
    nParticle2Emitter* e = this->NewEmitter();
    e->SetGravity(-1.0f);
    e->SetParticleStretch(0.5f);
    e->SetViewAngleFade(true);
    e->Trigger(0.0f);
    for (int i = 1; i <= 10; i++)
    {
        e->Trigger(0.1f * float(i));
    }
    const nParticle2& p = e->GetParticles()[0];
    ASSERT_GT(p.lifeTime, 0.5f);
    std::vector<float> buffer(100 * 12);
    Collect sink;

    // single stretch: head at the particle, tail half a second back
    e->SetRenderOldestFirst(false);
    ASSERT_EQ(6 * e->GetNumParticles(), e->WriteVertices(buffer.data(), 100, sink));
    // The stretch uses the velocity at half the stretch time back: vel - acc * 0.5 * 0.5.
    const vector3 mid = p.vel - p.acc * 0.25f;
    const vector3 tail = p.pos - mid * 0.5f;
    // Three vertices lie at the head and three at the tail. Floats 3-5 carry the head-minus-tail
    // direction.
    const int atHead[6] = {1, 0, 0, 1, 0, 1};
    for (int v = 0; v < 6; v++)
    {
        const float* f = &buffer[size_t(v) * 12];
        const vector3 expected = atHead[v] ? p.pos : tail;
        EXPECT_TRUE(vector3(f[0], f[1], f[2]).IsEqual(expected, 1e-5f)) << v;
        EXPECT_TRUE(vector3(f[3], f[4], f[5]).IsEqual(p.pos - tail, 1e-5f)) << v;
        // view angle fade rides on alpha
        EXPECT_EQ(356.0f, f[8]);
    }

    // stretched to the start position
    e->SetStretchToStart(true);
    e->WriteVertices(buffer.data(), 100, sink);
    // Vertex 1, which is at the tail, lies on the particle's start position.
    EXPECT_TRUE(vector3(buffer[12], buffer[13], buffer[14]).IsEqual(p.startPos, 1e-6f));

    // three segments: 18 vertices per particle, the last row at the tail
    e->SetStretchToStart(false);
    e->SetStretchDetail(3);
    e->SetRenderOldestFirst(true);
    std::vector<float> big(1000 * 12);
    // Three segments give 3 * 6 = 18 vertices per particle.
    const int n = e->WriteVertices(big.data(), 1000, sink);
    ASSERT_EQ(18 * e->GetNumParticles(), n);
    // oldest first starts at the last record
    const nParticle2& newest = e->GetParticles()[e->GetNumParticles() - 1];
    // The first vertex written is at the last record's position.
    EXPECT_TRUE(vector3(big[0], big[1], big[2]).IsEqual(newest.pos, 1e-6f));
    const nParticle2& oldest = e->GetParticles()[0];
    const float* lastSegment = &big[size_t(n - 6) * 12];
    // vertex 2 of the last segment: u max, v max
    EXPECT_FLOAT_EQ(oldest.uvmaxy, lastSegment[12 + 7]);
    const vector3 oldestTail(lastSegment[12], lastSegment[13], lastSegment[14]);
    const float stretch = 0.5f;
    // The same tail formula as the single stretch, applied to record 0.
    const vector3 expectedTail = oldest.pos - (oldest.vel - oldest.acc * (stretch * 0.5f)) * stretch;
    EXPECT_TRUE(oldestTail.IsEqual(expectedTail, 1e-4f));

    // no segments: nothing is drawn
    e->SetStretchDetail(0);
    // A stretch detail of 0 writes no vertices.
    EXPECT_EQ(0, e->WriteVertices(big.data(), 1000, sink));
}

TEST_F(SecondEmitterTest, WritersHandOverFullBuffers)
{
    table.Set(E::EmissionFrequency, 4.0f);
    table.Set(E::ParticleLifeTime, 10.0f);
    nParticle2Emitter* e = this->NewEmitter();
    e->Trigger(0.0f);
    e->Trigger(1.25f);
    // 4 per second over 1.25 s gives 5 particles.
    ASSERT_EQ(5, e->GetNumParticles());
    std::vector<float> buffer(12 * 12);
    Collect sink;
    // The 12-vertex buffer fills after two particles and is handed over twice, 12 vertices each
    // time. The return value of 6 is the fifth particle's vertices, left in the buffer: 5 * 6 = 12
    // + 12 + 6.
    EXPECT_EQ(6, e->WriteVertices(buffer.data(), 12, sink));
    EXPECT_EQ(std::vector<int>({12, 12}), sink.flushed);
}

TEST_F(SecondEmitterTest, AMissingMeshSpendsTheTimeAndEmitsNothing)
{
    table.Set(E::EmissionFrequency, 10.0f);
    table.Set(E::ParticleLifeTime, 10.0f);
    nParticle2Emitter* e = this->NewEmitter();
    e->SetEmitterMesh(nullptr);
    e->Trigger(0.0f);
    e->Trigger(1.0f);
    EXPECT_EQ(0, e->GetNumParticles());
    // Without a mesh, the step's time is still spent rather than held back for a later burst.
    EXPECT_LT(e->GetRemainingTime(), 0.1f);
}

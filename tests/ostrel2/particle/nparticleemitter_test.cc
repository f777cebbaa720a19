//------------------------------------------------------------------------------
//  The classic particle server and emitter: random tables, the emitters'
//  life cycle, emission with carried time, motion, the pool and drawing.
//------------------------------------------------------------------------------
#include "particletest.h"

#include "particle/nparticleemitter.h"
#include "support/capturelog.h"
#include "support/cmdcall.h"

#include <cmath>

namespace
{
// All four key values are v, so the curve reads v at every relative age whatever its midpoints;
// TheEmittersDefaults also compares defaults against it with ==.
nEnvelopeCurve Constant(float v)
{
    return nEnvelopeCurve(v, v, v, v, 0.2f, 0.8f, 0.0f, 0.0f, 0);
}

/// the particles of the ring, oldest first
std::vector<const nParticle*> Particles(const nParticleEmitter* e)
{
    std::vector<const nParticle*> v;
    // GetOldest and GetNewer hand back pointers to ring slots, not particles, hence the
    // dereference; the walk ends at the null after the newest.
    for (nParticle* const* p = e->GetOldest(); p; p = e->GetNewer(p))
    {
        v.push_back(*p);
    }
    return v;
}
}

// The fixture's helper builds emitters that emit a known number of particles per second, so counts
// in the tests follow from elapsed time alone.
class ClassicEmitterTest : public ParticleTest
{
protected:
    /// an emitter on the point-up mesh: frequency, life and speed constant
    nParticleEmitter* NewEmitter(float freq, float life, float speed = 0.0f)
    {
        // The server keeps the emitter; tests never delete one themselves, the server's Trigger
        // does.
        nParticleEmitter* e = this->particleServer->CreateEmitter();
        // Without an emitter mesh nothing is emitted (see WithoutAMeshNothingIsOwed), so every
        // helper emitter gets the point-up mesh.
        e->SetEmitterMesh(this->PointUpMesh());
        e->SetCurve(nParticleEmitter::EmissionFrequency, Constant(freq));
        e->SetCurve(nParticleEmitter::ParticleLifeTime, Constant(life));
        // Speed defaults to zero, so particles stay where they were emitted unless a test sets
        // otherwise.
        e->SetCurve(nParticleEmitter::ParticleStartVelocity, Constant(speed));
        return e;
    }
};

TEST_F(ClassicEmitterTest, RandomTablesHoldUnitVectorsAndFifteenBitInts)
{
    // 1024 keys cover the 511-entry int table twice over, so the wrap check below runs on every
    // entry.
    for (int key = 0; key < 1024; key++)
    {
        const int i = particleServer->RandomIntByKey(key);
        EXPECT_GE(i, 0);
        EXPECT_LE(i, 32767);
        // the int table wraps after 511 entries
        EXPECT_EQ(i, particleServer->RandomIntByKey(key + 511));
    }
    // The float table is read in groups of four keys: the first three form a unit vector and the
    // fourth is a scalar in [-1, 1]; 256 groups span keys 0 to 1023.
    for (int group = 0; group < 256; group++)
    {
        const int k = group * 4;
        const vector3 v(particleServer->RandomFloatByKey(k), particleServer->RandomFloatByKey(k + 1),
                        particleServer->RandomFloatByKey(k + 2));
        EXPECT_NEAR(1.0f, v.Len(), 1e-4f) << group;
        const float w = particleServer->RandomFloatByKey(k + 3);
        EXPECT_GE(w, -1.0f);
        EXPECT_LE(w, 1.0f);
    }
    // Keys 5 and 5 + 65535 must give the same float, so float lookups wrap after 65535 keys.
    EXPECT_EQ(particleServer->RandomFloatByKey(5), particleServer->RandomFloatByKey(5 + 65535));
    // A negative key does not wrap: it fails the assertion whose text is quoted.
    EXPECT_OSTREL_FATAL(particleServer->RandomIntByKey(-1), "key >= 0");
    EXPECT_OSTREL_FATAL(particleServer->RandomFloatByKey(-3), "key >= 0");
}

TEST_F(ClassicEmitterTest, EnabledIsAScriptFlag)
{
    EXPECT_TRUE(particleServer->IsEnabled());
    particleServer->SetEnabled(false);
    EXPECT_FALSE(particleServer->IsEnabled());
    // Through the script interface the flag comes back as the string "false" or "true".
    EXPECT_EQ("false", cmdcall::Call(particleServer, "isenabled"));
    cmdcall::Call(particleServer, "setenabled", {"true"});
    EXPECT_TRUE(particleServer->IsEnabled());
    EXPECT_EQ("true", cmdcall::Call(particleServer, "isenabled"));
}

TEST_F(ClassicEmitterTest, KeysCountUpAndFindFindsByKey)
{
    nParticleEmitter* a = particleServer->CreateEmitter();
    nParticleEmitter* b = particleServer->CreateEmitter();
    // Each CreateEmitter takes the next key, one above the previous emitter's.
    EXPECT_EQ(a->GetKey() + 1, b->GetKey());
    EXPECT_EQ(a, particleServer->FindEmitter(a->GetKey()));
    EXPECT_EQ(b, particleServer->FindEmitter(b->GetKey()));
    // The key one past the newest emitter has no emitter, so the lookup yields null.
    EXPECT_EQ(nullptr, particleServer->FindEmitter(b->GetKey() + 1));
}

TEST_F(ClassicEmitterTest, AnEmitterNotTriggeredForAFrameGoesAtTheNextServerTrigger)
{
    nParticleEmitter* kept = particleServer->CreateEmitter();
    nParticleEmitter* dropped = particleServer->CreateEmitter();
    const int keptKey = kept->GetKey();
    const int droppedKey = dropped->GetKey();
    // new emitters are alive: the first server trigger only clears the marks
    particleServer->Trigger();
    EXPECT_EQ(2, particleServer->GetNumEmitters());
    // Only kept is triggered between the two server triggers, so dropped is the one deleted at the
    // second.
    kept->Trigger(1.0f);
    particleServer->Trigger();
    EXPECT_EQ(kept, particleServer->FindEmitter(keptKey));
    EXPECT_EQ(nullptr, particleServer->FindEmitter(droppedKey));
}

TEST_F(ClassicEmitterTest, TimeRunningBackwardsFinishesTheEmitter)
{
    nParticleEmitter* e = particleServer->CreateEmitter();
    const int key = e->GetKey();
    e->Trigger(2.0f);
    e->Trigger(2.5f);
    EXPECT_FALSE(e->IsFinished());
    // The clock goes from 2.5 back to 2.25, and that alone marks the emitter finished.
    e->Trigger(2.25f);
    EXPECT_TRUE(e->IsFinished());
    // alive, but finished: the server deletes it all the same
    particleServer->Trigger();
    EXPECT_EQ(nullptr, particleServer->FindEmitter(key));
}

TEST_F(ClassicEmitterTest, TheRingIsSizedOnceFromTheCurvesMaxima)
{
    nParticleEmitter* e = this->NewEmitter(10.0f, 1.5f);
    // The ring has no slots before the emitter has emitted.
    EXPECT_EQ(0, e->GetRingCapacity());
    e->Trigger(0.0f);
    // The first trigger only starts the clock; the second is the first to emit and sizes the ring.
    e->Trigger(0.01f);
    // int(10 * 1.5 * 1.3)
    EXPECT_EQ(19, e->GetRingCapacity());
    // Raising the frequency afterwards leaves the ring at its first size.
    e->SetCurve(nParticleEmitter::EmissionFrequency, Constant(100.0f));
    e->Trigger(0.02f);
    EXPECT_EQ(19, e->GetRingCapacity());

    // the birth delay adds to the life; the amplitude to both maxima
    nParticleEmitter* delayed = this->NewEmitter(10.0f, 1.5f);
    delayed->SetBirthDelay(0.5f);
    delayed->SetCurve(nParticleEmitter::EmissionFrequency, nEnvelopeCurve(10, 10, 10, 10, 0.2f, 0.8f, 1, 2, 0));
    delayed->Trigger(0.0f);
    delayed->Trigger(0.01f);
    // 12 is the frequency value 10 plus the curve's amplitude 2, and 2.0 is the life 1.5 plus the
    // delay 0.5; 12 * 2.0 * 1.3 = 31.2 truncates to 31.
    EXPECT_EQ(int(12.0f * 2.0f * 1.3f), delayed->GetRingCapacity());
}

TEST_F(ClassicEmitterTest, CurveDrivenCapacitiesStayWithinThePool)
{
    struct Case
    {
        float freq;
        float life;
        int capacity;
    };
    // Zero, negative and NaN frequencies give an empty ring; products too big for the pool, even
    // past the int range, are clamped to the pool's 10000.
    const Case cases[] = {
        {0.0f, 5.0f, 0},          // emits nothing, ever
        {-10.0f, 5.0f, 0},        // negative: nothing
        {1e6f, 1e6f, 10000},      // more than the pool: the pool
        {1e30f, 1e30f, 10000},    // past int: the pool
        {std::nanf(""), 1.0f, 0},  // nonsense: nothing
    };
    for (const Case& c : cases)
    {
        nParticleEmitter* e = this->NewEmitter(c.freq, c.life);
        e->Trigger(0.0f);
        e->Trigger(0.5f);
        // The second trigger, half a second in, is the one that sizes the ring.
        EXPECT_EQ(c.capacity, e->GetRingCapacity()) << c.freq << " x " << c.life;
    }
}

TEST_F(ClassicEmitterTest, EmissionOwesTheTimeOfFramesTooShortForAParticle)
{
    nParticleEmitter* e = this->NewEmitter(10.0f, 1.5f);
    struct Frame
    {
        float time;
        size_t particles;
        float lastEmission;
    };
    // the first trigger starts the clock; 0.06 s at 10/s is 0.6 of a particle
    const Frame frames[] = {
        {0.0f, 0, 0.0f},   {0.06f, 0, 0.0f},   {0.12f, 1, 0.12f}, {0.18f, 1, 0.12f},
        {0.24f, 2, 0.24f}, {0.59f, 5, 0.59f},
    };
    // Trace at 10/s: at 0.12 the 1.2 owed particles give one, and the last emission time jumps to
    // 0.12, so the 0.2 left over is dropped; 0.18 owes only 0.6 and emits nothing; 0.24 owes 1.2
    // and adds one, for two; 0.59 owes 3.5 and adds three, for five.
    for (const Frame& f : frames)
    {
        e->Trigger(f.time);
        EXPECT_EQ(f.particles, Particles(e).size()) << f.time;
        EXPECT_FLOAT_EQ(f.lastEmission, e->GetLastEmissionTime()) << f.time;
    }
}

TEST_F(ClassicEmitterTest, NoEmissionAndNoDebtBeyondTheActivityDistance)
{
    nParticleEmitter* e = this->NewEmitter(10.0f, 100.0f);
    e->SetActivityDistance(50.0f);
    e->Trigger(0.0f);
    // At exactly the activity distance of 50 the emitter counts as out of range; at 49 it is in
    // range.
    this->CameraAt(vector3(0.0f, 0.0f, 50.0f));
    for (float t = 0.5f; t <= 3.0f; t += 0.5f)
    {
        // Each out-of-range trigger still moves the last emission time on, so no debt builds up.
        e->Trigger(t);
    }
    EXPECT_EQ(0u, Particles(e).size());
    this->CameraAt(vector3(0.0f, 0.0f, 49.0f));
    // 0.2 s since the last frame at 10/s gives two particles.
    e->Trigger(3.2f);
    // only the 0.2 s since the last frame: two particles, not 32
    EXPECT_EQ(2u, Particles(e).size());
}

TEST_F(ClassicEmitterTest, WithoutAMeshNothingIsOwed)
{
    nParticleEmitter* e = this->NewEmitter(10.0f, 100.0f);
    e->SetEmitterMesh(nullptr);
    e->Trigger(0.0f);
    e->Trigger(1.0f);
    // With no mesh the ring is never sized and the second of time is not owed later.
    EXPECT_EQ(0, e->GetRingCapacity());
    e->SetEmitterMesh(this->PointUpMesh());
    // 0.1 s at 10/s after the mesh returns gives exactly one particle.
    e->Trigger(1.1f);
    EXPECT_EQ(1u, Particles(e).size());
}

TEST_F(ClassicEmitterTest, EmissionPeriodsLoopOrEndForGood)
{
    nParticleEmitter* looping = this->NewEmitter(10.0f, 100.0f);
    // Both emitters have a one-second period; the once emitter's particles live 0.55 s, so they
    // die soon after it stops.
    looping->SetEmissionDuration(1.0f);
    nParticleEmitter* once = this->NewEmitter(10.0f, 0.55f);
    once->SetEmissionDuration(1.0f);
    once->SetLoop(false);
    for (nParticleEmitter* e : {looping, once})
    {
        e->Trigger(0.0f);
        e->Trigger(0.5f);
        // Half a second at 10/s gives five particles.
        EXPECT_EQ(5u, Particles(e).size());
        // the period is over: a looping emitter restarts, emitting nothing this frame
        e->Trigger(1.0f);
    }
    // The looping emitter's start time moves to the restart at 1.0; the once emitter keeps its
    // start at 0.
    EXPECT_FLOAT_EQ(1.0f, looping->GetStartTime());
    EXPECT_FLOAT_EQ(0.0f, once->GetStartTime());
    looping->Trigger(1.5f);
    // Half a second more adds five; with a life of 100 none has died, so ten.
    EXPECT_EQ(10u, Particles(looping).size());

    // the ended one emits no more; its particles still fly and die
    once->Trigger(1.1f);
    const std::vector<const nParticle*> flying = Particles(once);
    EXPECT_EQ(5u, flying.size());
    for (const nParticle* p : flying)
    {
        // All five are past their 0.55 s life by 1.1 and marked expired, yet still in the ring.
        EXPECT_EQ(nParticle::Expired, p->state);
    }
    once->Trigger(5.0f);
    // By 5.0 the expired particles are gone from the ring.
    EXPECT_EQ(0u, Particles(once).size());
}

TEST_F(ClassicEmitterTest, AParticleIsBornLivesMovesAndExpires)
{
    nParticleEmitter* e = this->NewEmitter(10.0f, 10.0f, 2.0f);
    // A 0.15 s period at 10/s holds one emission: 0.1 s gives one particle, and by 0.2 the period
    // has ended.
    e->SetEmissionDuration(0.15f);
    e->SetLoop(false);
    // Wind direction (1, 0, 0) with strength 2.
    e->SetWind({1.0f, 0.0f, 0.0f, 2.0f});
    e->SetCurve(nParticleEmitter::ParticleWeight, Constant(1.0f));
    e->SetCurve(nParticleEmitter::ParticleAirResistance, Constant(0.5f));
    e->SetCurve(nParticleEmitter::ParticleRotationVelocity, Constant(3.0f));
    matrix44 m;
    m.Translate(vector3(1.0f, 2.0f, 3.0f));
    // The translation puts the mesh's point, and so the emitted particle, at (1, 2, 3).
    e->SetTransform(m);

    e->Trigger(0.0f);
    e->Trigger(0.1f);
    std::vector<const nParticle*> p = Particles(e);
    ASSERT_EQ(1u, p.size());
    EXPECT_EQ(nParticle::Unborn, p[0]->state);
    // The birth time is the time of the frame that emitted it.
    EXPECT_FLOAT_EQ(0.1f, p[0]->birthTime);
    EXPECT_FLOAT_EQ(10.0f, p[0]->lifeTime);
    EXPECT_TRUE(p[0]->position.IsEqual(vector3(1.0f, 2.0f, 3.0f), 1e-6f));
    // no spread: straight along the normal at the start speed
    EXPECT_TRUE(p[0]->velocity.IsEqual(vector3(0.0f, 2.0f, 0.0f), 1e-6f));

    // born at the next trigger, without moving
    e->Trigger(0.2f);
    EXPECT_EQ(nParticle::Living, p[0]->state);
    EXPECT_TRUE(p[0]->position.IsEqual(vector3(1.0f, 2.0f, 3.0f), 1e-6f));

    // gravity (0, -1, 0) times weight 1, wind (1, 0, 0) * 2 * air resistance 0.5
    e->Trigger(0.3f);
    // Over 0.1 s gravity times weight takes 0.1 off the y velocity: 2 - 0.1 = 1.9; the new
    // velocity moves y by 0.19 to 2.19, and the wind term 1 * 2 * 0.5 = 1 per second moves x by
    // 0.1 without entering the velocity.
    EXPECT_TRUE(p[0]->velocity.IsEqual(vector3(0.0f, 1.9f, 0.0f), 1e-5f));
    EXPECT_TRUE(p[0]->position.IsEqual(vector3(1.1f, 2.19f, 3.0f), 1e-5f));
    // Rotation velocity 3 over 0.1 s.
    EXPECT_NEAR(0.3f, p[0]->rotation, 1e-5f);

    // the velocity factor scales the velocity's share of the motion only
    e->SetCurve(nParticleEmitter::ParticleVelocityFactor, Constant(0.0f));
    e->Trigger(0.4f);
    // With velocity factor zero y stays at 2.19, while the wind still moves x by another 0.1, to
    // 1.2.
    EXPECT_TRUE(p[0]->position.IsEqual(vector3(1.2f, 2.19f, 3.0f), 1e-5f));

    e->Trigger(10.1f);
    // At 10.1 the age 10.0 has reached the life of 10, which counts as expired.
    EXPECT_EQ(nParticle::Expired, p[0]->state);
    // dropped from the tail at the next trigger
    e->Trigger(10.2f);
    EXPECT_EQ(0u, Particles(e).size());
    // With the ring empty every particle is back in the server's pool.
    EXPECT_EQ(nParticleServer::MaxParticles, particleServer->GetNumFreeParticles());
}

TEST_F(ClassicEmitterTest, TheBirthDelayPostponesBirthsWithinItsSpan)
{
    nParticleEmitter* e = this->NewEmitter(100.0f, 10.0f);
    e->SetBirthDelay(2.0f);
    e->Trigger(0.0f);
    e->Trigger(1.0f);
    for (const nParticle* p : Particles(e))
    {
        // Births fall between the emitting frame's time and that time plus the 2 s delay, so
        // within [1, 3] here.
        EXPECT_GE(p->birthTime, 1.0f);
        EXPECT_LE(p->birthTime, 3.0f);
    }
}

TEST_F(ClassicEmitterTest, TheSpreadTiltsWithinItsAngle)
{
    nParticleEmitter* e = this->NewEmitter(100.0f, 10.0f, 1.0f);
    e->SetSpreadAngle(30.0f);
    e->Trigger(0.0f);
    e->Trigger(1.0f);
    const std::vector<const nParticle*> p = Particles(e);
    ASSERT_FALSE(p.empty());
    bool tilted = false;
    for (const nParticle* particle : p)
    {
        // two tilts of at most 30 degrees each
        const float angle = vector3::Angle(particle->velocity, vector3(0.0f, 1.0f, 0.0f));
        EXPECT_LE(angle, n_deg2rad(60.0f) + 1e-4f);
        // At least one particle must lean off the normal, so the spread is in effect.
        tilted = tilted || (angle > 1e-3f);
    }
    EXPECT_TRUE(tilted);
}

TEST_F(ClassicEmitterTest, ThePoolRunsOutAndFillsAgain)
{
    std::vector<nParticleEmitter*> emitters;
    for (int i = 0; i < 3; i++)
    {
        // rings of 10000 each: together more than the pool
        nParticleEmitter* e = this->NewEmitter(10000.0f, 1.0f);
        e->Trigger(0.0f);
        // The first emitter's ring takes the whole pool of 10000.
        e->Trigger(1.0f);
        emitters.push_back(e);
    }
    EXPECT_EQ(0, particleServer->GetNumFreeParticles());
    EXPECT_EQ(10000u, Particles(emitters[0]).size());
    // The later emitters find the pool empty and emit nothing.
    EXPECT_EQ(0u, Particles(emitters[1]).size());
    EXPECT_EQ(0u, Particles(emitters[2]).size());

    // born at 2.0, expired at 2.1, back in the pool at 3.0, where 9000 more
    // are emitted
    emitters[0]->Trigger(2.0f);
    emitters[0]->Trigger(2.1f);
    EXPECT_EQ(0, particleServer->GetNumFreeParticles());
    emitters[0]->Trigger(3.0f);
    // The 10000 expired ones return, and 0.9 s since 2.1 at 10000/s gives 9000 new ones.
    EXPECT_EQ(9000u, Particles(emitters[0]).size());
    // 10000 - 9000 = 1000 left free.
    EXPECT_EQ(1000, particleServer->GetNumFreeParticles());

    // deleted emitters give their particles back
    const int firstKey = emitters[0]->GetKey();
    // This server trigger deletes nothing, since every emitter was triggered; only emitters 1 and
    // 2 are triggered before the next one.
    particleServer->Trigger();
    emitters[1]->Trigger(3.1f);
    emitters[2]->Trigger(3.1f);
    particleServer->Trigger();
    EXPECT_EQ(nullptr, particleServer->FindEmitter(firstKey));
    EXPECT_EQ(2, particleServer->GetNumEmitters());
    EXPECT_EQ(nParticleServer::MaxParticles - int(Particles(emitters[1]).size() + Particles(emitters[2]).size()),
              particleServer->GetNumFreeParticles());
    // Neither remaining emitter was triggered since the last server trigger, so both go and the
    // pool fills again.
    particleServer->Trigger();
    EXPECT_EQ(0, particleServer->GetNumEmitters());
    EXPECT_EQ(nParticleServer::MaxParticles, particleServer->GetNumFreeParticles());
}

TEST_F(ClassicEmitterTest, MeshesThatCannotEmitAreRefusedOnce)
{
    testenv::CaptureLog log;
    // Log output goes to the capture, so the refusal message can be searched for.
    ks->SetLogHandler(&log);
    struct Case
    {
        const char* name;
        std::vector<float> vertices;
        std::vector<ushort> indices;
        int components;
        const char* message;
    };
    const Case cases[] = {
        {"nonormal", {0, 0, 0, 0, 0}, {0}, nMesh2::Coord | nMesh2::Uv0, "lack a position or a normal"},
        {"noindices", {0, 0, 0, 0, 1, 0}, {}, nMesh2::Coord | nMesh2::Normal, nullptr},
    };
    for (const Case& c : cases)
    {
        log.text.clear();
        nParticleEmitter* e = this->NewEmitter(10.0f, 10.0f);
        e->SetEmitterMesh(this->NewEmitterMesh(c.name, c.vertices, c.indices, c.components));
        e->Trigger(0.0f);
        e->Trigger(1.0f);
        e->Trigger(2.0f);
        EXPECT_EQ(0u, Particles(e).size()) << c.name;
        // no time is owed either
        EXPECT_FLOAT_EQ(2.0f, e->GetLastEmissionTime()) << c.name;
        if (c.message)
        {
            EXPECT_NE(std::string::npos, log.text.find(c.message)) << log.text;
            // With the message found, first and last occurrence agreeing means it was logged
            // exactly once.
            EXPECT_EQ(log.text.find("cannot emit"), log.text.rfind("cannot emit")) << "reported once";
        }
    }
    // Detach the capture before it goes out of scope.
    ks->SetLogHandler(nullptr);
}

TEST_F(ClassicEmitterTest, SixVerticesPerLivingParticleWithTheCornerTable)
{
    nParticleEmitter* e = this->NewEmitter(10.0f, 2.0f);
    // Scale rises from 1 to 3 between the midpoints 0.2 and 0.8, so it reads 2 at relative age
    // 0.5.
    e->SetCurve(nParticleEmitter::ParticleScale, nEnvelopeCurve(1, 1, 3, 3, 0.2f, 0.8f, 0, 0, 0));
    e->SetCurve(nParticleEmitter::ParticleAlpha, Constant(0.25f));
    e->SetRGBCurve(vector3EnvelopeCurve(vector3(1, 0, 0), vector3(1, 0, 0), vector3(0, 0, 1), vector3(0, 0, 1),
                                        0.2f, 0.8f));
    e->SetStartRotation(0.0f);
    e->Trigger(0.0f);
    e->Trigger(0.1f);
    // The only particle is still unborn, so no draw call is made.
    this->Render(e, 0.1f);
    // one particle, still unborn: nothing drawn
    ASSERT_EQ(0u, this->draws.size());
    e->Trigger(0.2f);
    this->draws.clear();
    // the first is living now, the second was just emitted
    this->Render(e, 1.1f);
    ASSERT_EQ(1u, this->draws.size());
    const ParticleTest::Draw& d = this->draws[0];
    EXPECT_EQ(0, d.mesh.compare(0, 9, "particle_"));
    // Six vertices per particle: two triangles sharing a diagonal, which is why rows 0 and 3, and
    // rows 2 and 4, repeat.
    ASSERT_EQ(6, d.numVertices);
    const float corners[6][4] = {
        {0, 1, -1, -1}, {0, 0, -1, 1}, {1, 0, 1, 1}, {0, 1, -1, -1}, {1, 0, 1, 1}, {1, 1, 1, -1},
    };
    for (int v = 0; v < 6; v++)
    {
        // Thirteen floats per vertex: position 3, uv 2, corner 2, rotation, size, RGB 3 and alpha.
        const float* f = &d.floats[size_t(v) * 13];
        // position
        EXPECT_FLOAT_EQ(0.0f, f[0]);
        EXPECT_FLOAT_EQ(0.0f, f[1]);
        // uv0, then the corner
        for (int k = 0; k < 4; k++)
        {
            EXPECT_EQ(corners[v][k], f[3 + k]) << v << " " << k;
        }
        // rotation and size at relative age 0.5: (1.1 - 0.1) / 2
        EXPECT_FLOAT_EQ(0.0f, f[7]);
        EXPECT_FLOAT_EQ(2.0f, f[8]);
        // colour halfway from red to blue, alpha
        EXPECT_FLOAT_EQ(0.5f, f[9]);
        EXPECT_FLOAT_EQ(0.0f, f[10]);
        EXPECT_FLOAT_EQ(0.5f, f[11]);
        EXPECT_FLOAT_EQ(0.25f, f[12]);
    }
}

TEST_F(ClassicEmitterTest, DrawingOrderAndFullBuffers)
{
    // particles moving up one after the other, so their order shows in y
    nParticleEmitter* e = this->NewEmitter(10.0f, 100.0f);
    e->SetCurve(nParticleEmitter::ParticleStartVelocity, Constant(1.0f));
    e->Trigger(0.0f);
    for (int i = 1; i <= 4; i++)
    {
        e->Trigger(0.1f * float(i));
    }
    // three living (the newest is still unborn), moving up at 1/s
    std::vector<float> heights;
    for (bool oldestFirst : {true, false})
    {
        e->SetRenderOldestFirst(oldestFirst);
        std::vector<float> buffer(100 * 13);
        Collect sink;
        // 3 particles * 6 = 18 vertices fit in 100, so nothing is handed to the sink.
        const int n = e->WriteVertices(0.4f, buffer.data(), 100, sink);
        ASSERT_EQ(18, n);
        EXPECT_TRUE(sink.flushed.empty());
        std::vector<float> ys;
        for (int p = 0; p < 3; p++)
        {
            // Reads the y of each particle's first vertex.
            ys.push_back(buffer[size_t(p) * 6 * 13 + 1]);
        }
        if (oldestFirst)
        {
            // Oldest first means the highest, longest-moving particle comes first.
            EXPECT_GT(ys[0], ys[1]);
            EXPECT_GT(ys[1], ys[2]);
        }
        else
        {
            EXPECT_LT(ys[0], ys[1]);
            EXPECT_LT(ys[1], ys[2]);
        }
    }
    // a buffer of 12 vertices is handed over after two particles
    std::vector<float> small(12 * 13);
    Collect sink;
    // Twelve vertices hold two particles; the full buffer goes to the sink and the return counts
    // only the 6 of the third particle written after that.
    EXPECT_EQ(6, e->WriteVertices(0.4f, small.data(), 12, sink));
    EXPECT_EQ(std::vector<int>({12}), sink.flushed);
}

TEST_F(ClassicEmitterTest, CurveTypesOutsideTheTableAreFatal)
{
    nParticleEmitter* e = particleServer->CreateEmitter();
    // Index 11 is past the curve table and -1 is before it; each fails its own assertion.
    EXPECT_OSTREL_FATAL(e->SetCurve(11, nEnvelopeCurve()), "curveType < CurveTypeCount");
    EXPECT_OSTREL_FATAL(e->SetCurve(-1, nEnvelopeCurve()), "curveType >= 0");
}

TEST_F(ClassicEmitterTest, TheEmittersDefaults)
{
    nParticleEmitter* e = particleServer->CreateEmitter();
    EXPECT_FLOAT_EQ(10.0f, e->GetEmissionDuration());
    EXPECT_TRUE(e->GetLoop());
    EXPECT_FLOAT_EQ(100.0f, e->GetActivityDistance());
    // The start time stays -1 until the first trigger starts the clock.
    EXPECT_FLOAT_EQ(-1.0f, e->GetStartTime());
    EXPECT_EQ(Constant(1.0f), e->GetCurve(nParticleEmitter::ParticleVelocityFactor));
    EXPECT_EQ(Constant(0.0f), e->GetCurve(nParticleEmitter::ParticleScale));
    // The default colour curve is white, checked at relative age 0.5.
    EXPECT_EQ(vector3(1.0f, 1.0f, 1.0f), e->GetRGBCurve().GetValue(0.5f));
    EXPECT_TRUE(e->IsAlive());
    EXPECT_FALSE(e->IsFinished());
}

//------------------------------------------------------------------------------
//  nParticle2Emitter
//------------------------------------------------------------------------------
#include "particle/nparticle2emitter.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "mathlib/nmath.h"

#include <cmath>

namespace
{
/// a unit vector perpendicular to v, (0, 0, 0) for a zero v
vector3 Perpendicular(const vector3& v)
{
    vector3 axis;
    if (0.0f != v.x)
    {
        // Each branch solves for the first nonzero component, so the division is never by zero.
        // For v=(2,1,1) the axis is (-1,1,1) before Norm, and its dot product with v is -2+1+1=0.
        axis.Set(-(v.y + v.z) / v.x, 1.0f, 1.0f);
    }
    else if (0.0f != v.y)
    {
        axis.Set(1.0f, -(v.x + v.z) / v.y, 1.0f);
    }
    else if (0.0f != v.z)
    {
        axis.Set(1.0f, 1.0f, -(v.x + v.y) / v.z);
    }
    axis.Norm();
    return axis;
}

/// a fresh random value in [0, 1]
float Unit()
{
    return float(n_rand()) / float(N_RAND_MAX);
}

/// one vertex: position, direction, uv0, then alpha, corner angle, size and
/// packed colour in the colour slot
float* PutVertex(float* dst, const vector3& pos, const vector3& dir, float u, float v, float alpha, float angle,
                 float size, float color)
{
    // Twelve floats are written per vertex and the pointer advances by VertexWidth, so this layout
    // relies on VertexWidth matching that count. The caller must have room for one whole vertex.
    dst[0] = pos.x;
    dst[1] = pos.y;
    dst[2] = pos.z;
    dst[3] = dir.x;
    dst[4] = dir.y;
    dst[5] = dir.z;
    dst[6] = u;
    dst[7] = v;
    dst[8] = alpha;
    dst[9] = angle;
    dst[10] = size;
    dst[11] = color;
    return dst + nParticle2Emitter::VertexWidth;
}

/// idle seconds after which a looping emitter gives its storage back
const float SleepTime = 3.0f;

/// hands full buffers to the dynamic mesh
class DynMeshSink : public nParticleVertexSink
{
public:
    explicit DynMeshSink(nDynamicMesh& m) : mesh(m) {}
    // Ignores the filled buffer passed in. Swap hands numVertices to the dynamic mesh and stores a
    // fresh buffer in next, which the writers use as their new base.
    float* Flush(float* /*vertices*/, int numVertices) override
    {
        float* next = nullptr;
        this->mesh.Swap(numVertices, next);
        return next;
    }

private:
    nDynamicMesh& mesh;
};
}

// Trigger does nothing until isSetUp, and its first allocation resets startTime, lastEmitTime and
// remainingTime. particles stays null until then.
nParticle2Emitter::nParticle2Emitter() :
    pStaticCurves(nullptr),
    meshGroupIndex(0),
    wind{0.0f, 0.0f, 0.0f, 0.0f},
    startTime(-1.0f),
    lastEmitTime(0.0f),
    emissionDuration(10.0f),
    loop(true),
    activityDistance(100.0f),
    particleStretch(0.0f),
    precalcTime(0.0f),
    tileTexture(1),
    renderOldestFirst(false),
    stretchToStart(false),
    randomRotDir(false),
    hasLooped(false),
    frameWasRendered(true),
    idleTime(0.0f),
    isSleeping(false),
    stretchDetail(1),
    viewAngleFade(false),
    startDelay(0.0f),
    gravity(0.0f),
    startRotationMin(0.0f),
    startRotationMax(0.0f),
    particleVelocityRandomize(0.0f),
    particleRotationRandomize(0.0f),
    particleSizeRandomize(0.0f),
    particles(nullptr),
    particleCount(0),
    maxParticles(0),
    remainingTime(0.0f),
    isAllocated(false),
    isSetUp(false)
{
}

// particles may be null if it was never allocated or the emitter is sleeping; delete[] of null
// does nothing.
nParticle2Emitter::~nParticle2Emitter()
{
    delete[] this->particles;
    this->particles = nullptr;
    this->refEmitterMesh.invalidate();
}

// Maps a relative value to a curve row by hundredths: 0.257 scales to 25.7 and gives row 25, while
// 2.0 clamps to CurveSamples-1.
int nParticle2Emitter::TableIndex(float x)
{
    const float scaled = x * 100.0f;
    // NaN and out-of-range values land on the table's ends
    if (!(scaled >= 0.0f))
    {
        return 0;
    }
    if (scaled >= float(CurveSamples - 1))
    {
        return CurveSamples - 1;
    }
    return int(scaled);
}

namespace
{
/// a colour component in [0, 1] as 0..255, truncated; values outside stay
/// in their own byte instead of spilling into the neighbour's
uint ColorByte(float c)
{
    // For example, 0.5 scales to 127.5 and truncates to 127, 1.0 takes the upper branch to 255,
    // and negative or NaN inputs give 0.
    const float scaled = c * 255.0f;
    if (!(scaled > 0.0f))
    {
        return 0;
    }
    return (scaled < 255.0f) ? uint(int(scaled)) : 255u;
}
}

// Packs the bytes as red<<16 | green<<8 | blue into one integer, then stores it as a float. The
// largest value, 16777215, fits a float's mantissa, so the integer survives exactly. For example,
// (1, 0, 0.5) gives 16711680+127=16711807.
float nParticle2Emitter::PackColor(float r, float g, float b)
{
    return float((ColorByte(r) << 16) | (ColorByte(g) << 8) | ColorByte(b));
}

// The peak frequency and peak lifetime are taken separately over all samples, so their product
// bounds the living count even when the peaks fall on different samples. For example, 20 per
// second and 3 s give 60. Zero, negative or NaN products give 0, and large ones clamp to
// MaxParticles.
int nParticle2Emitter::ComputeMaxParticles() const
{
    float maxFreq = 0.0f;
    float maxLife = 0.0f;
    for (int i = 0; i < CurveSamples; i++)
    {
        const float* row = this->Row(i);
        maxFreq = n_max(maxFreq, row[EmissionFrequency]);
        maxLife = n_max(maxLife, row[ParticleLifeTime]);
    }
    const float num = maxFreq * maxLife;
    if (!(num > 0.0f))
    {
        return 0;
    }
    return (num < float(MaxParticles)) ? int(num) : int(MaxParticles);
}

// Does nothing while storage is absent, that is never allocated or sleeping. Otherwise it
// reallocates to the new bound, keeps the first particles up to it and drops the rest.
void nParticle2Emitter::ResizeParticles()
{
    if (!this->particles)
    {
        return;
    }
    const int newMax = this->ComputeMaxParticles();
    // The one spare slot matches the allocations in Trigger and Render.
    nParticle2* newPtr = new nParticle2[size_t(newMax) + 1];
    n_assert(0 != newPtr);
    const int keep = n_min(this->particleCount, newMax);
    for (int i = 0; i < keep; i++)
    {
        newPtr[i] = this->particles[i];
    }
    delete[] this->particles;
    this->particles = newPtr;
    this->particleCount = keep;
    this->maxParticles = newMax;
}

// The meshGroup member keeps the refused flag, so a broken mesh logs once per run of failures
// rather than every frame.
const nMesh2::Group* nParticle2Emitter::EmittingGroup(nMesh2* mesh)
{
    return this->meshGroup.Find(mesh, this->meshGroupIndex, "nParticle2Emitter");
}

// Returns false, meaning active, when the eye is within activityDistance and the emitter was
// rendered, does not loop, or has not finished a cycle yet. So a non-looping or first-cycle
// emitter in range keeps running unseen. Otherwise it is frozen and returns true.
bool nParticle2Emitter::IsIdle(float deltaTime)
{
    const vector3 eyePos = nGfxServer2::Instance()->GetTransform(nGfxServer2::InvView).Translation();
    const float distance = vector3::Distance(eyePos, this->matrix.Translation());
    if ((distance < this->activityDistance) && (this->frameWasRendered || !this->loop || !this->hasLooped))
    {
        return false;
    }
    // frozen: the schedule moves along with the clock
    this->startTime += deltaTime;
    this->lastEmitTime += deltaTime;
    // frameWasRendered is set by Render and cleared by Trigger, so idleTime grows only over calls
    // with no render in between.
    if (this->frameWasRendered)
    {
        this->idleTime = 0.0f;
    }
    else
    {
        this->idleTime += deltaTime;
    }
    // Sleeping frees storage only for a looping emitter past its first cycle that has been idle
    // for more than SleepTime seconds. isAllocated and maxParticles are kept, so Render can
    // reallocate at the same size and wake it.
    if (this->loop && this->hasLooped && !this->isSleeping && (this->idleTime > SleepTime))
    {
        this->isSleeping = true;
        delete[] this->particles;
        this->particles = nullptr;
        this->particleCount = 0;
    }
    return true;
}

// Ages each particle by stepTime and compacts the survivors toward the front in place, keeping
// their order. A particle whose relative age leaves [0, 1), or is NaN, is dropped. Position
// advances with the old velocity before the velocity takes the new acceleration.
void nParticle2Emitter::UpdateParticles(float stepTime)
{
    const vector3 scaledWind = vector3(this->wind.x, this->wind.y, this->wind.z) * this->wind.w;
    const vector3 gravityVec(0.0f, this->gravity, 0.0f);
    int numLiving = 0;
    for (int i = 0; i < this->particleCount; i++)
    {
        nParticle2 p = this->particles[i];
        p.lifeTime += stepTime;
        const float relAge = p.lifeTime * p.oneDivMaxLifeTime;
        if (!((relAge >= 0.0f) && (relAge < 1.0f)))
        {
            continue;
        }
        const float* row = this->Row(TableIndex(relAge));
        // Acceleration is rebuilt each step from wind, scaled by the air-resistance curve, plus
        // gravity on y only, all scaled by the mass curve.
        p.acc = (scaledWind * row[ParticleAirResistance] + gravityVec) * row[ParticleMass];
        p.pos += p.vel * (row[ParticleVelocityFactor] * stepTime);
        p.vel += p.acc * stepTime;
        p.rotation += p.rotationVariation * row[ParticleRotationVelocity] * stepTime;
        this->particles[numLiving++] = p;
    }
    this->particleCount = numLiving;
}

// Appends at particleCount, so the caller must already have checked particleCount < maxParticles.
// age is the time that has already passed since this particle's birth within the step.
void nParticle2Emitter::CreateParticle(const float* row, float age, const float* vertices, const ushort* indices,
                                       int vertexWidth, int numVertices, int firstIndex, int numIndices)
{
    const float life = row[ParticleLifeTime];
    // A zero lifetime uses 1, so the particle dies once its lifeTime reaches 1.
    const float invLife = (0.0f != life) ? 1.0f / life : 1.0f;
    nParticle2& p = this->particles[this->particleCount++];

    // The offset runs from 0 to numIndices-1, and the last index is reached only when Unit()
    // returns exactly 1. numIndices must be at least 1, which EmitParticles ensures.
    const int vertexIndex = indices[firstIndex + int(Unit() * float(numIndices - 1))];
    // an index past the vertices emits from the origin instead of reading outside
    vector3 localPos;
    vector3 localNormal;
    if (vertexIndex < numVertices)
    {
        const float* v = vertices + vertexIndex * vertexWidth;
        localPos.Set(v[0], v[1], v[2]);
        localNormal.Set(v[3], v[4], v[5]);
    }
    vector3 pos = this->matrix.TransformPoint(localPos);
    vector3 dir = this->matrix.TransformDirection(localNormal);

    // Rotating about a perpendicular axis tilts dir by the spread angle. The second rotation,
    // about dir's own original line, swings that tilt around the normal.
    const vector3 axis = Perpendicular(dir);
    vector3 spinAxis = dir;
    spinAxis.Norm();
    float lo = row[ParticleSpreadMin];
    const float hi = row[ParticleSpreadMax];
    // A reversed range, or a NaN minimum, collapses to hi.
    if (!(lo < hi))
    {
        lo = hi;
    }
    dir.Rotate(axis, n_deg2rad(lo + Unit() * (hi - lo)));
    dir.Rotate(spinAxis, n_deg2rad(float(n_rand()) * 0.010986663f));

    // A particleVelocityRandomize of 0 gives the full start velocity, and 1 gives anywhere from
    // zero to full.
    const float speed = (1.0f - Unit() * this->particleVelocityRandomize) * row[ParticleStartVelocity];

    // The texture is split into tiles bands along v. For example, 4 tiles and tile 2 give v from
    // 0.5 to 0.75. The n_min covers Unit() returning exactly 1.
    const int tiles = n_max(this->tileTexture, 1);
    const int tile = n_min(int(Unit() * float(tiles)), tiles - 1);
    p.uvminx = 0.0f;
    p.uvmaxx = 1.0f;
    p.uvminy = float(tile) / float(tiles);
    p.uvmaxy = p.uvminy + 1.0f / float(tiles);

    p.lifeTime = age;
    p.oneDivMaxLifeTime = invLife;
    p.startPos = pos;
    p.rotation = this->startRotationMin + Unit() * (this->startRotationMax - this->startRotationMin);
    // A random sign flip makes about half the particles spin the other way when randomRotDir is
    // on.
    p.rotationVariation = 1.0f - Unit() * this->particleRotationRandomize;
    if (this->randomRotDir && (Unit() < 0.5f))
    {
        p.rotationVariation = -p.rotationVariation;
    }
    p.vel = dir * speed;
    p.sizeVariation = 1.0f - Unit() * this->particleSizeRandomize;
    p.acc = vector3();
    // particles born earlier within the step are already under way
    pos += p.vel * age;
    p.pos = pos;
}

// Emits one particle per whole 1/freq interval of owed time and carries the remainder in
// remainingTime. For example, freq 10 with 0.25 s owed makes two particles, aged 0.25 and 0.15,
// and keeps 0.05. The frequency is sampled once per call.
void nParticle2Emitter::EmitParticles(float curTime, float stepTime)
{
    // without a mesh (it did not load) the time is spent and nothing emits
    nMesh2* mesh = this->refEmitterMesh.get_unsafe();
    const nMesh2::Group* group = mesh ? this->EmittingGroup(mesh) : nullptr;
    float emitTime = stepTime + this->remainingTime;
    const float* row = this->Row(TableIndex((curTime - this->startTime - this->startDelay) / this->emissionDuration));
    const float freq = row[EmissionFrequency];
    // a group without indices has no vertex to emit from: its time is spent
    const float* vertices = (group && (group->GetNumIndices() > 0)) ? mesh->LockVertices() : nullptr;
    // indices is locked only if vertices was, so a non-null indices means the group is valid and
    // both buffers are locked.
    const ushort* indices = vertices ? mesh->LockIndices() : nullptr;
    if (freq > 0.0f)
    {
        const float interval = 1.0f / freq;
        while (emitTime >= interval)
        {
            if ((this->particleCount < this->maxParticles) && indices)
            {
                this->CreateParticle(row, emitTime, vertices, indices, mesh->GetVertexWidth(), mesh->GetNumVertices(),
                                     group->GetFirstIndex(), group->GetNumIndices());
            }
            else
            {
                // nothing more can be made: drop the whole intervals at once
                emitTime = std::fmod(emitTime, interval);
                break;
            }
            emitTime -= interval;
        }
    }
    // with no frequency the time accumulates into a later burst
    this->remainingTime = emitTime;
    // Vertices can be locked while indices came back null, so each unlock is checked on its own.
    if (vertices)
    {
        mesh->UnlockVertices();
    }
    if (indices)
    {
        mesh->UnlockIndices();
    }
}

// Does nothing before setup. The first call allocates storage sized by ComputeMaxParticles and
// forces a restart.
void nParticle2Emitter::Trigger(float curTime)
{
    if (!this->isSetUp)
    {
        return;
    }
    bool restart = false;
    if (!this->isAllocated)
    {
        n_assert(0 != this->pStaticCurves);
        this->maxParticles = this->ComputeMaxParticles();
        this->particles = new nParticle2[size_t(this->maxParticles) + 1];
        n_assert(0 != this->particles);
        this->particleCount = 0;
        this->isAllocated = true;
        restart = true;
    }
    int steps = 1;
    float stepLength = 0.0f;
    const float targetTime = curTime;
    // A restart, or a clock earlier than the last emission, clears all particles and restarts the
    // schedule. With precalcTime, curTime is rewound by n tenths and n+1 steps of 0.1 s are run:
    // precalcTime 0.35 gives n 3, 4 steps, starting 0.3 s earlier.
    if (restart || (curTime < this->lastEmitTime))
    {
        if (this->precalcTime > 0.0f)
        {
            const int n = (this->precalcTime < MaxPrecalcTime) ? int(this->precalcTime * 10.0f)
                                                               : int(MaxPrecalcTime * 10.0f);
            steps = n + 1;
            stepLength = 0.1f;
            curTime -= float(n) * 0.1f;
        }
        this->particleCount = 0;
        this->startTime = curTime;
        this->lastEmitTime = curTime;
        this->remainingTime = 0.0f;
    }
    for (int step = 0; step < steps; step++)
    {
        if ((steps > 1) && (step == steps - 1))
        {
            // the last precalculated step lands on the time asked for
            curTime = n_max(targetTime, this->lastEmitTime);
        }
        const float deltaTime = curTime - this->lastEmitTime;
        n_assert(deltaTime >= 0.0f);
        const float* timeRow =
            this->Row(TableIndex((curTime - this->startTime - this->startDelay) / this->emissionDuration));
        // TimeManipulator scales elapsed time, and fabs keeps a negative factor from running time
        // backwards.
        const float stepTime = std::fabs(deltaTime * timeRow[TimeManipulator]);
        n_assert(stepTime >= 0.0f);
        // a sleeping emitter has no storage to step: only its schedule moves
        if (((1 == steps) || this->isSleeping) && this->IsIdle(deltaTime))
        {
            return;
        }
        // Render sets this flag again, so the next IsIdle sees whether a render happened in
        // between.
        this->frameWasRendered = false;
        this->idleTime = 0.0f;
        this->UpdateParticles(stepTime);
        // Emission runs while curTime has reached startTime and lastEmitTime is still inside
        // startTime+startDelay+emissionDuration; particles start only after startDelay. Once the
        // window closes, a looping emitter restarts its cycle and sets hasLooped, which lets
        // IsIdle freeze and sleep it.
        if ((curTime >= this->startTime) &&
            ((this->startTime + this->emissionDuration + this->startDelay) > this->lastEmitTime))
        {
            if ((this->startTime + this->startDelay) <= curTime)
            {
                this->EmitParticles(curTime, stepTime);
            }
        }
        else if (this->loop)
        {
            this->startTime = curTime;
            this->remainingTime = 0.0f;
            this->hasLooped = true;
        }
        this->lastEmitTime = curTime;
        // stepLength stays 0 outside precalculation.
        curTime += stepLength;
    }
}

void nParticle2Emitter::Render(float curTime)
{
    if (!this->isSetUp || !this->isAllocated)
    {
        return;
    }
    // Wakes a sleeping emitter by reallocating at the kept maxParticles and triggering just before
    // curTime. frameWasRendered is set first, so the IsIdle inside that Trigger counts the emitter
    // as rendered.
    if (this->isSleeping)
    {
        this->isSleeping = false;
        this->particles = new nParticle2[size_t(this->maxParticles) + 1];
        n_assert(0 != this->particles);
        this->frameWasRendered = true;
        this->Trigger(curTime - 0.001f);
    }
    // The dynamic mesh is created on first render and reused afterwards.
    if (!this->particleMesh.IsValid())
    {
        this->particleMesh.Initialize(nGfxServer2::TriangleList,
                                      nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0 | nMesh2::Color,
                                      nMesh2::UsageDynamic | nMesh2::UsageNeedsVertexShader, false, "particle2_",
                                      true);
        n_assert(this->particleMesh.IsValid());
    }
    float* dst = nullptr;
    int capacity = 0;
    this->particleMesh.Begin(dst, capacity);
    DynMeshSink sink(this->particleMesh);
    // particles may still be null; then nothing is written and End gets zero vertices.
    const int numVertices = this->particles ? this->WriteVertices(dst, capacity, sink) : 0;
    this->particleMesh.End(numVertices);
    this->frameWasRendered = true;
}

// No stretch and no stretchToStart give plain billboards. A stretch with a stretchDetail other
// than 1, without stretchToStart, gives segmented trails. Every other case, meaning stretchToStart
// or a stretch with detail 1, gives one stretched quad.
int nParticle2Emitter::WriteVertices(float* dst, int capacity, nParticleVertexSink& sink) const
{
    if ((0.0f == this->particleStretch) && !this->stretchToStart)
    {
        return this->WritePlain(dst, capacity, sink);
    }
    if ((0.0f != this->particleStretch) && !this->stretchToStart && (1 != this->stretchDetail))
    {
        return this->WriteStretchedDetail(dst, capacity, sink);
    }
    return this->WriteStretched(dst, capacity, sink);
}

// Each particle becomes two triangles. All six vertices share its position and differ in uv and
// corner angle, with corners one fixed step q apart starting from rotation plus a0.
int nParticle2Emitter::WritePlain(float* dst, int capacity, nParticleVertexSink& sink) const
{
    const vector3 right = nGfxServer2::Instance()->GetTransform(nGfxServer2::InvView).XAxis();
    const float a0 = 2.3561945f;
    const float q = 1.5707964f;
    float* base = dst;
    int numVertices = 0;
    // With renderOldestFirst the array is walked from its last slot down; otherwise from the first
    // slot up.
    const int step = this->renderOldestFirst ? -1 : 1;
    int i = this->renderOldestFirst ? this->particleCount - 1 : 0;
    for (int n = 0; n < this->particleCount; n++, i += step)
    {
        const nParticle2& p = this->particles[i];
        const float* row = this->Row(TableIndex(p.lifeTime * p.oneDivMaxLifeTime));
        const float size = row[ParticleSize] * p.sizeVariation;
        const float color = row[StaticRGBCurve];
        const float alpha = row[ParticleAlpha];
        const float rot = p.rotation + a0;
        dst = PutVertex(dst, p.pos, right, p.uvminx, p.uvminy, alpha, rot, size, color);
        dst = PutVertex(dst, p.pos, right, p.uvminx, p.uvmaxy, alpha, rot + q, size, color);
        dst = PutVertex(dst, p.pos, right, p.uvmaxx, p.uvmaxy, alpha, rot + 2.0f * q, size, color);
        dst = PutVertex(dst, p.pos, right, p.uvminx, p.uvminy, alpha, rot, size, color);
        dst = PutVertex(dst, p.pos, right, p.uvmaxx, p.uvmaxy, alpha, rot + 2.0f * q, size, color);
        dst = PutVertex(dst, p.pos, right, p.uvmaxx, p.uvminy, alpha, rot + 3.0f * q, size, color);
        numVertices += 6;
        // Flushes once fewer than six slots remain, so the next particle always fits. For example,
        // capacity 12 flushes after the second particle. The returned count is what is left in the
        // current buffer, which Render passes to End.
        if (numVertices > capacity - 6)
        {
            base = sink.Flush(base, numVertices);
            dst = base;
            numVertices = 0;
        }
    }
    return numVertices;
}

// Each particle becomes a quad from head, its current position, to tail, with dir carrying the
// stretch vector. Adding 256 to alpha packs the viewAngleFade flag into the same value.
int nParticle2Emitter::WriteStretched(float* dst, int capacity, nParticleVertexSink& sink) const
{
    float* base = dst;
    int numVertices = 0;
    const int step = this->renderOldestFirst ? -1 : 1;
    int i = this->renderOldestFirst ? this->particleCount - 1 : 0;
    for (int n = 0; n < this->particleCount; n++, i += step)
    {
        const nParticle2& p = this->particles[i];
        const float* row = this->Row(TableIndex(p.lifeTime * p.oneDivMaxLifeTime));
        const float size = row[ParticleSize] * p.sizeVariation;
        const float color = row[StaticRGBCurve];
        const float alpha = row[ParticleAlpha] + (this->viewAngleFade ? 256.0f : 0.0f);
        // The stretch time is capped by the particle's age, so a young particle's trail stays
        // short.
        const float stretchTime = n_min(this->particleStretch, p.lifeTime);
        const vector3& head = p.pos;
        vector3 tail;
        if (this->stretchToStart)
        {
            tail = p.startPos;
        }
        else
        {
            // The tail steps back from the head using the velocity at the middle of the stretch
            // interval, v - a·t/2, scaled by the velocity factor.
            const vector3 midVelocity = p.vel - p.acc * (stretchTime * 0.5f);
            tail = head - midVelocity * (stretchTime * row[ParticleVelocityFactor]);
        }
        const vector3 dir = head - tail;
        dst = PutVertex(dst, head, dir, p.uvminx, p.uvminy, alpha, 0.7853982f, size, color);
        dst = PutVertex(dst, tail, dir, p.uvminx, p.uvmaxy, alpha, 2.3561945f, size, color);
        dst = PutVertex(dst, tail, dir, p.uvmaxx, p.uvmaxy, alpha, 3.9269910f, size, color);
        dst = PutVertex(dst, head, dir, p.uvminx, p.uvminy, alpha, 0.7853982f, size, color);
        dst = PutVertex(dst, tail, dir, p.uvmaxx, p.uvmaxy, alpha, 3.9269910f, size, color);
        dst = PutVertex(dst, head, dir, p.uvmaxx, p.uvminy, alpha, 5.4977875f, size, color);
        numVertices += 6;
        if (numVertices > capacity - 6)
        {
            base = sink.Flush(base, numVertices);
            dst = base;
            numVertices = 0;
        }
    }
    return numVertices;
}

// Splits the trail into detail segments of stretchTime/detail and integrates backward. Each
// segment changes velocity by -acc·dt and moves position by the midpoint velocity times
// -dt·factor, while v steps evenly across the particle's tile.
int nParticle2Emitter::WriteStretchedDetail(float* dst, int capacity, nParticleVertexSink& sink) const
{
    const int detail = this->stretchDetail;
    float* base = dst;
    int numVertices = 0;
    // A zero or negative detail draws nothing for any particle.
    if (detail <= 0)
    {
        return 0;
    }
    const int step = this->renderOldestFirst ? -1 : 1;
    int i = this->renderOldestFirst ? this->particleCount - 1 : 0;
    for (int n = 0; n < this->particleCount; n++, i += step)
    {
        const nParticle2& p = this->particles[i];
        const float* row = this->Row(TableIndex(p.lifeTime * p.oneDivMaxLifeTime));
        const float size = row[ParticleSize] * p.sizeVariation;
        const float color = row[StaticRGBCurve];
        const float alpha = row[ParticleAlpha] + (this->viewAngleFade ? 256.0f : 0.0f);
        const float stretchTime = n_min(this->particleStretch, p.lifeTime);
        const float dt = stretchTime / float(detail);
        const vector3 dv = -p.acc * dt;
        const float k = -dt * row[ParticleVelocityFactor];
        const float vStep = (p.uvmaxy - p.uvminy) / float(detail);
        vector3 pos = p.pos;
        vector3 vel = p.vel;
        float v = p.uvminy;
        for (int s = 0; s < detail; s++)
        {
            const vector3 pos0 = pos;
            const vector3 vel0 = vel;
            const float v0 = v;
            pos += (vel + dv * 0.5f) * k;
            vel += dv;
            v += vStep;
            dst = PutVertex(dst, pos0, vel0, p.uvmaxx, v0, alpha, 4.712389f, size, color);
            dst = PutVertex(dst, pos, vel, p.uvmaxx, v, alpha, 4.712389f, size, color);
            dst = PutVertex(dst, pos, vel, p.uvminx, v, alpha, 1.5707964f, size, color);
            dst = PutVertex(dst, pos0, vel0, p.uvmaxx, v0, alpha, 4.712389f, size, color);
            dst = PutVertex(dst, pos, vel, p.uvminx, v, alpha, 1.5707964f, size, color);
            dst = PutVertex(dst, pos0, vel0, p.uvminx, v0, alpha, 1.5707964f, size, color);
            numVertices += 6;
            // The flush check sits inside the segment loop, because one particle can produce more
            // vertices than a whole buffer.
            if (numVertices > capacity - 6)
            {
                base = sink.Flush(base, numVertices);
                dst = base;
                numVertices = 0;
            }
        }
    }
    return numVertices;
}

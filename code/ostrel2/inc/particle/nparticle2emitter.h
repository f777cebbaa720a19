#ifndef N_PARTICLE2EMITTER_H
#define N_PARTICLE2EMITTER_H
//------------------------------------------------------------------------------
//  nParticle2Emitter: one render context's emitter of the second particle
//  system.
//
//  Unlike the classic emitter it owns its particles (sized once from the
//  curves' largest values), reads its curves from a table its shape node
//  sampled (100 rows of 16 floats, indexed by percent), and is simulated by
//  the server every frame whether or not it is drawn. Its node hands it
//  the parameters each frame it draws and asks it to render.
//
//  Life: not set up (does nothing) -> set up -> allocated at the first
//  step -> running. A running emitter is active or idle; idle ones freeze
//  their schedule. A looping emitter that has looped and is not drawn for
//  more than 3 s falls asleep and gives its storage back; the next Render
//  wakes it. Time running backwards restarts it with its precalculation.
//------------------------------------------------------------------------------
#include "gfx2/ndynamicmesh.h"
#include "gfx2/nmesh2.h"
#include "kernel/nref.h"
#include "mathlib/matrix44.h"
#include "particle/nemittermeshgroup.h"
#include "particle/nparticle2.h"
#include "particle/nparticlevertexsink.h"

class nParticle2Emitter
{
public:
    /// the columns of a row of the sampled curve table
    enum CurveColumn
    {
        EmissionFrequency = 0,
        ParticleLifeTime,
        ParticleStartVelocity,
        ParticleRotationVelocity,
        ParticleSize,
        ParticleSpreadMin,
        ParticleSpreadMax,
        ParticleAlpha,
        ParticleAirResistance,
        StaticRGBCurve,
        ParticleVelocityFactor,
        ParticleMass,
        TimeManipulator,
        Filler1,
        Filler2,
        Filler3,

        CurveTypeCount,
    };

    enum
    {
        /// rows of the sampled curve table, one per percent
        CurveSamples = 100,
        /// the most particles an emitter holds, whatever its curves say
        /// (21 floats each: about 8 MB)
        MaxParticles = 100000,
        /// floats per vertex: position, direction, uv0, colour
        VertexWidth = 12,
    };
    /// the longest history simulated at a (re)start, in seconds (steps of 0.1 s)
    static constexpr float MaxPrecalcTime = 600.0f;

    nParticle2Emitter();
    /// frees the particles
    virtual ~nParticle2Emitter();
    nParticle2Emitter(const nParticle2Emitter&) = delete;
    nParticle2Emitter& operator=(const nParticle2Emitter&) = delete;

    /// one simulation step up to curTime (several while precalculating)
    void Trigger(float curTime);
    /// draws the particles; wakes a sleeping emitter first
    void Render(float curTime);
    /// recomputes the maximum from the table and keeps what fits
    void ResizeParticles();

    /// the node's table of CurveSamples rows of CurveTypeCount floats
    void SetStaticCurvePtr(const float* table) { this->pStaticCurves = table; }
    const float* GetStaticCurvePtr() const { return this->pStaticCurves; }
    void SetEmitterMesh(nMesh2* mesh) { this->refEmitterMesh = mesh; }
    nMesh2* GetEmitterMesh() const { return this->refEmitterMesh.get_unsafe(); }
    void SetMeshGroupIndex(int i) { this->meshGroupIndex = i; }
    int GetMeshGroupIndex() const { return this->meshGroupIndex; }
    void SetTransform(const matrix44& m) { this->matrix = m; }
    const matrix44& GetTransform() const { return this->matrix; }
    void SetWind(const nFloat4& w) { this->wind = w; }
    const nFloat4& GetWind() const { return this->wind; }
    void SetEmissionDuration(float d) { this->emissionDuration = d; }
    float GetEmissionDuration() const { return this->emissionDuration; }
    void SetLoop(bool b) { this->loop = b; }
    bool GetLoop() const { return this->loop; }
    void SetActivityDistance(float d) { this->activityDistance = d; }
    float GetActivityDistance() const { return this->activityDistance; }
    void SetParticleStretch(float s) { this->particleStretch = s; }
    float GetParticleStretch() const { return this->particleStretch; }
    void SetPrecalcTime(float t) { this->precalcTime = t; }
    float GetPrecalcTime() const { return this->precalcTime; }
    void SetTileTexture(int n) { this->tileTexture = n; }
    int GetTileTexture() const { return this->tileTexture; }
    void SetRenderOldestFirst(bool b) { this->renderOldestFirst = b; }
    bool GetRenderOldestFirst() const { return this->renderOldestFirst; }
    void SetStretchToStart(bool b) { this->stretchToStart = b; }
    bool GetStretchToStart() const { return this->stretchToStart; }
    void SetRandomRotDir(bool b) { this->randomRotDir = b; }
    bool GetRandomRotDir() const { return this->randomRotDir; }
    void SetStretchDetail(int d) { this->stretchDetail = d; }
    int GetStretchDetail() const { return this->stretchDetail; }
    void SetViewAngleFade(bool b) { this->viewAngleFade = b; }
    bool GetViewAngleFade() const { return this->viewAngleFade; }
    void SetStartDelay(float d) { this->startDelay = d; }
    float GetStartDelay() const { return this->startDelay; }
    void SetGravity(float g) { this->gravity = g; }
    float GetGravity() const { return this->gravity; }
    void SetStartRotationMin(float r) { this->startRotationMin = r; }
    float GetStartRotationMin() const { return this->startRotationMin; }
    void SetStartRotationMax(float r) { this->startRotationMax = r; }
    float GetStartRotationMax() const { return this->startRotationMax; }
    void SetParticleVelocityRandomize(float r) { this->particleVelocityRandomize = r; }
    float GetParticleVelocityRandomize() const { return this->particleVelocityRandomize; }
    void SetParticleRotationRandomize(float r) { this->particleRotationRandomize = r; }
    float GetParticleRotationRandomize() const { return this->particleRotationRandomize; }
    void SetParticleSizeRandomize(float r) { this->particleSizeRandomize = r; }
    float GetParticleSizeRandomize() const { return this->particleSizeRandomize; }
    void SetIsSetUp(bool b) { this->isSetUp = b; }
    bool IsSetUp() const { return this->isSetUp; }

    bool IsAllocated() const { return this->isAllocated; }
    bool IsSleeping() const { return this->isSleeping; }
    bool HasLooped() const { return this->hasLooped; }
    float GetStartTime() const { return this->startTime; }
    float GetLastEmitTime() const { return this->lastEmitTime; }
    float GetIdleTime() const { return this->idleTime; }
    float GetRemainingTime() const { return this->remainingTime; }
    int GetNumParticles() const { return this->particleCount; }
    int GetMaxParticles() const { return this->maxParticles; }
    /// the live particles, oldest first; null while none are allocated
    const nParticle2* GetParticles() const { return this->particles; }

    /// the table row of a relative value: int(x * 100) clamped to 0..99
    static int TableIndex(float x);
    /// r, g, b in [0, 1] packed as (r << 16) | (g << 8) | b of 0..255 each
    static float PackColor(float r, float g, float b);

    /// writes the particles' vertices in drawing order with the writer the
    /// settings choose, into a buffer of capacity vertices at dst; a full
    /// buffer goes to the sink. Answers the vertices written since the last
    /// flush.
    int WriteVertices(float* dst, int capacity, nParticleVertexSink& sink) const;

private:
    /// the idle test: true (and the schedule frozen) when the emitter
    /// rests in this step
    bool IsIdle(float deltaTime);
    void UpdateParticles(float stepTime);
    void EmitParticles(float curTime, float stepTime);
    void CreateParticle(const float* row, float age, const float* vertices, const ushort* indices, int vertexWidth,
                        int numVertices, int firstIndex, int numIndices);
    /// the maximum the table allows, capped at MaxParticles
    int ComputeMaxParticles() const;
    const float* Row(int index) const { return this->pStaticCurves + index * CurveTypeCount; }
    /// the mesh's group when it can emit, else null (with a message once)
    const nMesh2::Group* EmittingGroup(nMesh2* mesh);

    /// the three writers: a quad at the particle, a quad from its head back
    /// along its path, a ribbon of stretchDetail segments along its path
    int WritePlain(float* dst, int capacity, nParticleVertexSink& sink) const;
    int WriteStretched(float* dst, int capacity, nParticleVertexSink& sink) const;
    int WriteStretchedDetail(float* dst, int capacity, nParticleVertexSink& sink) const;

    const float* pStaticCurves;
    nDynamicMesh particleMesh;
    nRef<nMesh2> refEmitterMesh;
    int meshGroupIndex;
    matrix44 matrix;
    nFloat4 wind;
    float startTime;
    float lastEmitTime;
    float emissionDuration;
    bool loop;
    float activityDistance;
    float particleStretch;
    float precalcTime;
    int tileTexture;
    bool renderOldestFirst;
    bool stretchToStart;
    bool randomRotDir;
    bool hasLooped;
    bool frameWasRendered;
    float idleTime;
    bool isSleeping;
    int stretchDetail;
    bool viewAngleFade;
    float startDelay;
    float gravity;
    float startRotationMin;
    float startRotationMax;
    float particleVelocityRandomize;
    float particleRotationRandomize;
    float particleSizeRandomize;
    nParticle2* particles;
    int particleCount;
    int maxParticles;
    float remainingTime;
    bool isAllocated;
    bool isSetUp;
    nEmitterMeshGroup meshGroup;
};

#endif

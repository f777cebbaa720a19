#ifndef N_PARTICLEEMITTER_H
#define N_PARTICLEEMITTER_H
//------------------------------------------------------------------------------
//  nParticleEmitter: one render context's emitter of the classic particle
//  system. Its shape node hands it the node's parameters every frame it is
//  drawn, then calls Trigger() and Render() with the context's time.
//
//  Particles are born on the vertices of one group of the emitter mesh and
//  fly out along the vertex normals, spread by a random angle. They come
//  from the server's fixed pool and live in a ring in emission order: the
//  oldest at the tail, dead ones leave only from the tail.
//
//  Emission owes time: a frame too short for one whole particle emits
//  nothing and keeps the time for the next frame. The ring is sized once,
//  at the first emission, from the curves' largest values; it never grows.
//
//  Random numbers are lookups in the server's tables by a running key, five
//  keys per particle.
//------------------------------------------------------------------------------
#include "gfx2/ndynamicmesh.h"
#include "gfx2/nmesh2.h"
#include "kernel/nref.h"
#include "mathlib/envelopecurve.h"
#include "mathlib/matrix44.h"
#include "particle/nemittermeshgroup.h"
#include "particle/nenvelopecurve.h"
#include "particle/nparticle.h"
#include "particle/nparticlevertexsink.h"
#include "util/nringbuffer.h"

class nParticleEmitter
{
public:
    enum CurveType
    {
        EmissionFrequency = 0,
        ParticleLifeTime,
        ParticleStartVelocity,
        ParticleRotationVelocity,
        ParticleScale,
        ParticleWeight,
        ParticleSideVelocity1,
        ParticleSideVelocity2,
        ParticleAlpha,
        ParticleAirResistance,
        ParticleVelocityFactor,

        CurveTypeCount,
    };

    enum
    {
        /// the largest ring an emitter sizes: the server's whole pool
        MaxRingCapacity = 10000,
        /// floats per vertex: position, uv0, uv1 (corner), uv2 (rotation, size), colour
        VertexWidth = 13,
    };

    /// key: how the shape node finds the emitter again
    explicit nParticleEmitter(int key);
    /// gives every particle still in the ring back to the server
    virtual ~nParticleEmitter();
    nParticleEmitter(const nParticleEmitter&) = delete;
    nParticleEmitter& operator=(const nParticleEmitter&) = delete;

    /// moves the particles and emits new ones up to curTime
    virtual void Trigger(float curTime);
    /// draws the living particles through the shared dynamic mesh
    void Render(float curTime);

    void SetCurve(int curveType, const nEnvelopeCurve& curve);
    const nEnvelopeCurve& GetCurve(int curveType) const;
    void SetRGBCurve(const vector3EnvelopeCurve& curve) { this->rgbCurve = curve; }
    const vector3EnvelopeCurve& GetRGBCurve() const { return this->rgbCurve; }
    /// the mesh whose group emits; its vertices must start with coord and normal
    void SetEmitterMesh(nMesh2* mesh) { this->refEmitterMesh = mesh; }
    nMesh2* GetEmitterMesh() const { return this->refEmitterMesh.get_unsafe(); }
    void SetMeshGroupIndex(int i) { this->meshGroupIndex = i; }
    int GetMeshGroupIndex() const { return this->meshGroupIndex; }
    /// emitter to world
    void SetTransform(const matrix44& m) { this->matrix = m; }
    const matrix44& GetTransform() const { return this->matrix; }
    /// x, y, z direction and w strength
    void SetWind(const nFloat4& w) { this->wind = w; }
    const nFloat4& GetWind() const { return this->wind; }
    void SetEmissionDuration(float d) { this->emissionDuration = d; }
    float GetEmissionDuration() const { return this->emissionDuration; }
    void SetLoop(bool b) { this->loop = b; }
    bool GetLoop() const { return this->loop; }
    void SetActivityDistance(float d) { this->activityDistance = d; }
    float GetActivityDistance() const { return this->activityDistance; }
    /// degrees
    void SetSpreadAngle(float a) { this->spreadAngle = a; }
    float GetSpreadAngle() const { return this->spreadAngle; }
    /// seconds; each birth is delayed by a random share of it
    void SetBirthDelay(float d) { this->birthDelay = d; }
    float GetBirthDelay() const { return this->birthDelay; }
    /// radians; scale of each particle's random initial rotation
    void SetStartRotation(float r) { this->startRotation = r; }
    float GetStartRotation() const { return this->startRotation; }
    void SetRenderOldestFirst(bool b) { this->renderOldestFirst = b; }
    bool GetRenderOldestFirst() const { return this->renderOldestFirst; }

    int GetKey() const { return this->key; }
    bool IsAlive() const { return this->isAlive; }
    /// the server clears it once per frame; Trigger() sets it again
    void ClearAlive() { this->isAlive = false; }
    bool IsFinished() const { return this->isFinished; }

    /// the ring's capacity, 0 before the first emission
    int GetRingCapacity() const { return this->ringCapacity; }
    /// the ring, oldest first: for (p = GetOldest(); p; p = GetNewer(p))
    nParticle* const* GetOldest() const { return this->particles.GetTail(); }
    nParticle* const* GetNewer(nParticle* const* p) const;
    float GetStartTime() const { return this->startTime; }
    float GetLastEmissionTime() const { return this->lastEmissionTime; }

    /// writes six vertices per living particle in drawing order into a
    /// buffer of capacity vertices at dst; a full buffer goes to the sink.
    /// Answers the vertices written since the last flush.
    int WriteVertices(float curTime, float* dst, int capacity, nParticleVertexSink& sink) const;

private:
    /// drops expired particles from the tail and moves the rest
    void Update(float curTime, float frameTime);
    void UpdateParticle(nParticle& particle, float curTime, float frameTime, const vector3& accel) const;
    /// sizes the ring once from the curves' largest values
    void InitializeRing();
    /// the emitter mesh's group when it can emit, else null (with a message once)
    const nMesh2::Group* EmittingGroup(nMesh2* mesh);
    /// emits count particles from the group; stops early when the ring or the pool is full
    void Emit(int count, float curTime, float relTime, const float* vertices, const ushort* indices,
              int vertexWidth, int numVertices, const nMesh2::Group& group);
    /// the next key of the server's random tables
    int NextKey();

    /// writes the six vertices of a living particle at dst
    void WriteParticleVertices(const nParticle& particle, float curTime, float* dst) const;

    nRingBuffer<nParticle*> particles;
    nDynamicMesh dynMesh;
    nRef<nMesh2> refEmitterMesh;
    int meshGroupIndex;
    nFloat4 wind;
    matrix44 matrix;
    bool isAlive;
    bool isFinished;
    int randomKey;
    float startTime;
    float lastEmissionTime;
    float lastTriggerTime;
    float emissionDuration;
    bool loop;
    float activityDistance;
    float spreadAngle;
    float birthDelay;
    float startRotation;
    bool renderOldestFirst;
    int key;
    nEnvelopeCurve curves[CurveTypeCount];
    vector3EnvelopeCurve rgbCurve;
    int ringCapacity;
    nEmitterMeshGroup meshGroup;
};

#endif

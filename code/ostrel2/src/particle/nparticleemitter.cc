//------------------------------------------------------------------------------
//  nParticleEmitter
//------------------------------------------------------------------------------
#include "particle/nparticleemitter.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "particle/nparticleserver.h"

namespace
{
/// a unit vector perpendicular to v, (0, 0, 0) for a zero v
vector3 Perpendicular(const vector3& v)
{
    vector3 axis;
    if (0.0f != v.x)
    {
        // Same construction as in nParticle2Emitter: the first nonzero component is solved for, so
        // the result's dot product with v is zero.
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

/// uv0 and the corner (uv1) of the six vertices of a particle's two triangles
const float CornerTable[6][4] = {
    {0.0f, 1.0f, -1.0f, -1.0f}, {0.0f, 0.0f, -1.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 1.0f},
    {0.0f, 1.0f, -1.0f, -1.0f}, {1.0f, 0.0f, 1.0f, 1.0f},  {1.0f, 1.0f, 1.0f, -1.0f},
};

/// hands full buffers to the dynamic mesh
class DynMeshSink : public nParticleVertexSink
{
public:
    explicit DynMeshSink(nDynamicMesh& m) : mesh(m) {}
    // Ignores the filled buffer. Swap passes the count to the dynamic mesh and returns the next
    // buffer to fill.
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

// startTime -1 marks an emitter that has not started; Trigger's first call only records the time.
// The colour curve is white throughout.
nParticleEmitter::nParticleEmitter(int k) :
    meshGroupIndex(0),
    wind{0.0f, 0.0f, 0.0f, 0.0f},
    isAlive(true),
    isFinished(false),
    randomKey(0),
    startTime(-1.0f),
    lastEmissionTime(0.0f),
    lastTriggerTime(0.0f),
    emissionDuration(10.0f),
    loop(true),
    activityDistance(100.0f),
    spreadAngle(0.0f),
    birthDelay(0.0f),
    startRotation(0.0f),
    renderOldestFirst(true),
    key(k),
    rgbCurve(vector3(1.0f, 1.0f, 1.0f), vector3(1.0f, 1.0f, 1.0f), vector3(1.0f, 1.0f, 1.0f),
             vector3(1.0f, 1.0f, 1.0f), 0.2f, 0.8f),
    ringCapacity(0)
{
    // The velocity factor curve is set flat at 1, so unchanged particles move at their own
    // velocity.
    this->curves[ParticleVelocityFactor] = nEnvelopeCurve(1.0f, 1.0f, 1.0f, 1.0f, 0.2f, 0.8f, 0.0f, 0.0f, 0);
}

// Hands every remaining particle back to the server pool from the tail before the ring goes away.
nParticleEmitter::~nParticleEmitter()
{
    if (this->particles.IsValid() && !this->particles.IsEmpty())
    {
        nParticleServer* server = nParticleServer::Instance();
        while (!this->particles.IsEmpty())
        {
            server->FreeParticle(*this->particles.GetTail());
            this->particles.DeleteTail();
        }
    }
    this->refEmitterMesh.invalidate();
}

void nParticleEmitter::SetCurve(int curveType, const nEnvelopeCurve& curve)
{
    n_assert(curveType < CurveTypeCount);
    n_assert(curveType >= 0);
    this->curves[curveType] = curve;
}

const nEnvelopeCurve& nParticleEmitter::GetCurve(int curveType) const
{
    n_assert(curveType < CurveTypeCount);
    n_assert(curveType >= 0);
    return this->curves[curveType];
}

// Steps in the same direction Update walks, from the tail with GetNext.
nParticle* const* nParticleEmitter::GetNewer(nParticle* const* p) const
{
    return this->particles.GetNext(const_cast<nParticle**>(p));
}

int nParticleEmitter::NextKey()
{
    // Returns the current key, then advances it; 0x7fffffff wraps to 0.
    const int k = this->randomKey;
    // keys must stay non-negative; past the largest int they start over
    this->randomKey = (k < 0x7fffffff) ? k + 1 : 0;
    return k;
}

void nParticleEmitter::UpdateParticle(nParticle& particle, float curTime, float frameTime,
                                      const vector3& accel) const
{
    // Unborn turns Living once curTime reaches birthTime, and motion begins on the next call.
    // Living turns Expired at relative age 1. Expired particles are left for Update to free.
    switch (particle.state)
    {
    case nParticle::Unborn:
        if ((curTime - particle.birthTime) >= 0.0f)
        {
            particle.state = nParticle::Living;
        }
        break;

    case nParticle::Living:
    {
        // a life of 0 (or less) ends at once instead of dividing by it
        const float relAge =
            (particle.lifeTime > 0.0f) ? (curTime - particle.birthTime) / particle.lifeTime : 1.0f;
        if (relAge >= 1.0f)
        {
            particle.state = nParticle::Expired;
            break;
        }
        particle.rotation += this->curves[ParticleRotationVelocity].GetValue(relAge) * frameTime;
        particle.velocity += accel * (this->curves[ParticleWeight].GetValue(relAge) * frameTime);
        const vector3 windVec = vector3(this->wind.x, this->wind.y, this->wind.z) *
                                (this->wind.w * this->curves[ParticleAirResistance].GetValue(relAge));
        // Wind is added to the displacement directly rather than to velocity, so it never builds
        // up speed.
        particle.position +=
            (particle.velocity * this->curves[ParticleVelocityFactor].GetValue(relAge) + windVec) * frameTime;
        break;
    }

    default:
        break;
    }
}

void nParticleEmitter::Update(float curTime, float frameTime)
{
    nParticleServer* server = nParticleServer::Instance();
    // Frees expired particles only from the tail and stops at the first one that has not expired.
    // An expired particle behind a living one stays until the ones ahead of it expire too.
    while (!this->particles.IsEmpty() && (nParticle::Expired == (*this->particles.GetTail())->state))
    {
        server->FreeParticle(*this->particles.GetTail());
        this->particles.DeleteTail();
    }
    const vector3& accel = server->GetGlobalAccel();
    for (nParticle** p = this->particles.GetTail(); p; p = this->particles.GetNext(p))
    {
        this->UpdateParticle(**p, curTime, frameTime, accel);
    }
}

void nParticleEmitter::InitializeRing()
{
    // The ring holds 1.3 times the peak frequency times the peak life plus birthDelay. For
    // example, 10 per second with a 2 s life and no delay gives about 26 slots, truncated.
    const float maxLife = this->curves[ParticleLifeTime].GetMaxValue() + this->birthDelay;
    const float maxFreq = this->curves[EmissionFrequency].GetMaxValue();
    const float slots = maxFreq * maxLife * 1.3f;
    // negative, NaN or huge curve values give no ring larger than the pool
    int capacity = 0;
    if (slots > 0.0f)
    {
        capacity = (slots < float(MaxRingCapacity)) ? int(slots) : int(MaxRingCapacity);
    }
    this->ringCapacity = capacity;
    this->particles.Initialize(capacity);
}

const nMesh2::Group* nParticleEmitter::EmittingGroup(nMesh2* mesh)
{
    return this->meshGroup.Find(mesh, this->meshGroupIndex, "nParticleEmitter");
}

void nParticleEmitter::Emit(int count, float curTime, float relTime, const float* vertices, const ushort* indices,
                            int vertexWidth, int numVertices, const nMesh2::Group& group)
{
    nParticleServer* server = nParticleServer::Instance();
    const int firstIndex = group.GetFirstIndex();
    const int numIndices = group.GetNumIndices();
    // spreadAngle is converted from degrees to radians.
    const float spread = this->spreadAngle * 3.1415927f * 0.0055555557f;
    const float speed = this->curves[ParticleStartVelocity].GetValue(relTime);
    const float lifeTime = this->curves[ParticleLifeTime].GetValue(relTime);
    // The loop stops early when the ring is full or the server pool has no free particle left.
    // Five keys are consumed per particle, so later random values depend on how many were emitted.
    for (int i = 0; i < count; i++)
    {
        if (this->particles.IsFull())
        {
            break;
        }
        nParticle* particle = server->TakeFreeParticle();
        if (!particle)
        {
            break;
        }
        *this->particles.Add() = particle;

        const int r = server->RandomIntByKey(this->NextKey());
        const int vertexIndex = indices[firstIndex + (r % numIndices)];
        // an index past the vertices emits from the origin instead of reading outside
        vector3 localPos;
        vector3 localNormal;
        if (vertexIndex < numVertices)
        {
            const float* v = vertices + vertexIndex * vertexWidth;
            localPos.Set(v[0], v[1], v[2]);
            localNormal.Set(v[3], v[4], v[5]);
        }
        const vector3 position = this->matrix.TransformPoint(localPos);
        vector3 dir = this->matrix.TransformDirection(localNormal);

        const vector3 axis1 = Perpendicular(dir);
        vector3 axis2 = vector3::Cross(dir, axis1);
        axis2.Norm();
        const float a = server->RandomFloatByKey(this->NextKey());
        const float b = server->RandomFloatByKey(this->NextKey());
        // Rotating about two perpendicular axes by independent random amounts scatters the
        // direction in both directions around the normal.
        dir.Rotate(axis1, a * spread);
        dir.Rotate(axis2, b * spread);

        // The birth is delayed by (r+1)/2 of birthDelay, where r is this particle's random value.
        const float birthTime =
            curTime + (server->RandomFloatByKey(this->NextKey()) + 1.0f) * this->birthDelay * 0.5f;
        const float rotation = server->RandomFloatByKey(this->NextKey()) * this->startRotation;
        particle->Initialize(position, dir * speed, birthTime, lifeTime, rotation);
    }
}

void nParticleEmitter::Trigger(float curTime)
{
    this->isAlive = true;
    if (this->startTime < 0.0f)
    {
        // the first call only starts the clock
        this->startTime = curTime;
        this->lastEmissionTime = curTime;
        return;
    }
    const float emitDelta = curTime - this->lastEmissionTime;
    const float frameTime = curTime - this->lastTriggerTime;
    this->lastTriggerTime = curTime;
    if ((emitDelta < 0.0f) || (frameTime < 0.0f))
    {
        // time ran backwards: the server replaces this emitter
        this->isFinished = true;
        return;
    }
    // The relative time picks curve values over one emission cycle.
    const float relTime = (curTime - this->startTime) / this->emissionDuration;

    // Existing particles are updated before any new ones are added, so a new particle is not moved
    // in its first call.
    if (this->particles.IsValid())
    {
        this->Update(curTime, frameTime);
    }

    nMesh2* mesh = this->refEmitterMesh.get_unsafe();
    if (!mesh)
    {
        this->lastEmissionTime = curTime;
        return;
    }
    // The ring is created lazily, and only once a mesh exists.
    if (!this->particles.IsValid())
    {
        this->InitializeRing();
    }

    // beyond the activity distance no time is owed
    const vector3 eyePos = nGfxServer2::Instance()->GetTransform(nGfxServer2::InvView).Translation();
    if (vector3::Distance(eyePos, this->matrix.Translation()) >= this->activityDistance)
    {
        this->lastEmissionTime = curTime;
        return;
    }

    // Past the duration, a looping emitter restarts its cycle. A non-looping one emits no more,
    // while its particles still update above.
    if ((curTime - this->startTime) >= this->emissionDuration)
    {
        if (this->loop)
        {
            this->startTime = curTime;
            this->lastEmissionTime = curTime;
        }
        return;
    }

    const nMesh2::Group* group = this->EmittingGroup(mesh);
    if (!group || (group->GetNumIndices() <= 0))
    {
        // a group without indices has no vertex to emit from
        this->lastEmissionTime = curTime;
        return;
    }
    const float* vertices = mesh->LockVertices();
    const ushort* indices = mesh->LockIndices();
    if (!vertices || !indices)
    {
        if (vertices)
        {
            mesh->UnlockVertices();
        }
        if (indices)
        {
            mesh->UnlockIndices();
        }
        this->lastEmissionTime = curTime;
        return;
    }
    // a count below one whole particle emits nothing and keeps the time
    // owed for the next call; a negative one owes nothing
    const float countF = this->curves[EmissionFrequency].GetValue(relTime) * emitDelta;
    // Any fraction is lost when the time is reset. For example, 30 per second over 0.05 s gives
    // 1.5, which emits one particle and drops the half.
    if (countF >= 1.0f)
    {
        this->lastEmissionTime = curTime;
        // no ring holds more than the pool
        const int count = (countF < float(MaxRingCapacity)) ? int(countF) : int(MaxRingCapacity);
        this->Emit(count, curTime, relTime, vertices, indices, mesh->GetVertexWidth(), mesh->GetNumVertices(),
                   *group);
    }
    else if (countF <= -1.0f)
    {
        this->lastEmissionTime = curTime;
    }
    // Both buffers are locked at this point, so both are unlocked unconditionally.
    mesh->UnlockIndices();
    mesh->UnlockVertices();
}

// Writes six vertices, one per CornerTable row. Each holds the position, uv, corner, rotation,
// size, rgb and alpha.
void nParticleEmitter::WriteParticleVertices(const nParticle& particle, float curTime, float* dst) const
{
    float relAge = (particle.lifeTime > 0.0f) ? (curTime - particle.birthTime) / particle.lifeTime : 1.0f;
    relAge = n_clamp(relAge, 0.0f, 1.0f);
    // Only NaN fails a comparison with itself; this guards a NaN age that the clamp let through.
    if (!(relAge == relAge))
    {
        relAge = 0.0f;
    }
    const float size = this->curves[ParticleScale].GetValue(relAge);
    const vector3 rgb = this->rgbCurve.GetValue(relAge);
    const float alpha = this->curves[ParticleAlpha].GetValue(relAge);
    const vector3& pos = particle.position;
    for (const float* corner : CornerTable)
    {
        dst[0] = pos.x;
        dst[1] = pos.y;
        dst[2] = pos.z;
        dst[3] = corner[0];
        dst[4] = corner[1];
        dst[5] = corner[2];
        dst[6] = corner[3];
        dst[7] = particle.rotation;
        dst[8] = size;
        dst[9] = rgb.x;
        dst[10] = rgb.y;
        dst[11] = rgb.z;
        dst[12] = alpha;
        dst += VertexWidth;
    }
}

int nParticleEmitter::WriteVertices(float curTime, float* dst, int capacity, nParticleVertexSink& sink) const
{
    float* base = dst;
    int numVertices = 0;
    nParticle** p = this->renderOldestFirst ? this->particles.GetTail() : this->particles.GetHead();
    while (p)
    {
        // Unborn and expired particles take up ring slots but write no vertices.
        if (nParticle::Living == (*p)->state)
        {
            this->WriteParticleVertices(**p, curTime, dst);
            dst += 6 * VertexWidth;
            numVertices += 6;
            // The flush rule matches the other writers: it flushes when fewer than six slots
            // remain.
            if (numVertices > capacity - 6)
            {
                base = sink.Flush(base, numVertices);
                dst = base;
                numVertices = 0;
            }
        }
        p = this->renderOldestFirst ? this->particles.GetNext(p) : this->particles.GetPrev(p);
    }
    return numVertices;
}

void nParticleEmitter::Render(float curTime)
{
    // The dynamic mesh is created on first render, with three uv sets to hold the uv, corner and
    // rotation/size values.
    if (!this->dynMesh.IsValid())
    {
        this->dynMesh.Initialize(nGfxServer2::TriangleList,
                                 nMesh2::Coord | nMesh2::Uv0 | nMesh2::Uv1 | nMesh2::Uv2 | nMesh2::Color,
                                 nMesh2::UsageDynamic | nMesh2::UsageNeedsVertexShader, false, "particle_", true);
        n_assert(this->dynMesh.IsValid());
    }
    float* dst = nullptr;
    int capacity = 0;
    this->dynMesh.Begin(dst, capacity);
    DynMeshSink sink(this->dynMesh);
    const int numVertices = this->particles.IsValid() ? this->WriteVertices(curTime, dst, capacity, sink) : 0;
    this->dynMesh.End(numVertices);
}

//------------------------------------------------------------------------------
//  nParticleShapeNode2
//------------------------------------------------------------------------------
#include "scene/nparticleshapenode2.h"
#include "kernel/nkernelserver.h"
#include "scene/nanimator.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "variable/nvariableserver.h"

N_IMPLEMENT_CLASS_CMDS(nParticleShapeNode2, "nshapenode")

namespace
{
/// float to int by truncation, saturated where int ends
float TruncatedFloat(float f)
{
    // Catches NaN and everything at or below the negative bound: f > x is false for both. NaN is
    // then the only value failing f == f, and it yields 0. For example, -1e10 gives -2147483520.
    if (!(f > -2147483520.0f))
    {
        return (f == f) ? -2147483520.0f : 0.0f;
    }
    // Clamping to the bound keeps int(f) below within int's range. For example, 1e10 gives
    // 2147483520.
    if (f > 2147483520.0f)
    {
        return 2147483520.0f;
    }
    // The cast truncates toward zero: 3.7 gives 3.0 and -3.7 gives -3.0.
    return float(int(f));
}
}

// curvesValid starts false, so the first GetSampledCurves call builds the table.
nParticleShapeNode2::nParticleShapeNode2() :
    refParticleServer("/sys/servers/particle2"),
    emitterVarIndex(-1),
    emissionDuration(10.0f),
    loop(true),
    activityDistance(10.0f),
    startRotationMin(0.0f),
    startRotationMax(0.0f),
    gravity(-9.81f),
    particleStretch(0.0f),
    particleVelocityRandomize(0.0f),
    particleRotationRandomize(0.0f),
    particleSizeRandomize(0.0f),
    precalcTime(0.0f),
    randomRotDir(false),
    tileTexture(1),
    stretchToStart(false),
    renderOldestFirst(true),
    invisible(false),
    viewAngleFade(false),
    stretchDetail(1),
    startDelay(0.0f),
    rgbCurve(vector3(1.0f, 1.0f, 1.0f), vector3(1.0f, 1.0f, 1.0f), vector3(1.0f, 1.0f, 1.0f),
             vector3(1.0f, 1.0f, 1.0f), 0.2f, 0.8f),
    timeHandle(nVariableServer::Instance()->GetVariableHandle("time")),
    windHandle(nVariableServer::Instance()->GetVariableHandle("wind")),
    emitterVarHandle(nVariable::InvalidHandle),
    curvesValid(false),
    sampledCurves{}
{
}

nParticleShapeNode2::~nParticleShapeNode2()
{
    this->refParticleServer.invalidate();
}

// Changing a curve marks the sampled table stale, and the next GetSampledCurves rebuilds it.
void nParticleShapeNode2::SetCurve(nParticle2Emitter::CurveColumn slot, const nEnvelopeCurve& curve)
{
    n_assert2((slot >= 0) && (slot < nParticle2Emitter::CurveTypeCount), "a curve slot of the table");
    this->curves[slot] = curve;
    this->curvesValid = false;
}

const nEnvelopeCurve& nParticleShapeNode2::GetCurve(nParticle2Emitter::CurveColumn slot) const
{
    n_assert2((slot >= 0) && (slot < nParticle2Emitter::CurveTypeCount), "a curve slot of the table");
    return this->curves[slot];
}

// The colour curve feeds the table too, so it also marks the table stale.
void nParticleShapeNode2::SetRGBCurve(const vector3EnvelopeCurve& curve)
{
    this->rgbCurve = curve;
    this->curvesValid = false;
}

// The table is row-major with one row per sample and CurveTypeCount floats per row. Column c of
// row i holds curve c at time i*0.01; for width W, curve 2 at sample 3 sits at index 3W+2 and is
// sampled at 0.03. A second pass then overwrites two columns of each row.
void nParticleShapeNode2::SampleCurves()
{
    const int width = nParticle2Emitter::CurveTypeCount;
    for (int c = 0; c < width; c++)
    {
        for (int i = 0; i < nParticle2Emitter::CurveSamples; i++)
        {
            this->sampledCurves[i * width + c] = this->curves[c].GetValue(float(i) * 0.01f);
        }
    }
    for (int i = 0; i < nParticle2Emitter::CurveSamples; i++)
    {
        float* row = this->sampledCurves + i * width;
        const vector3 rgb = this->rgbCurve.GetValue(float(i) * 0.01f);
        // Whatever the first pass put in this column is replaced by the colour curve's value,
        // packed into one float.
        row[nParticle2Emitter::StaticRGBCurve] = nParticle2Emitter::PackColor(rgb.x, rgb.y, rgb.z);
        // Alpha is turned into 0..255 and truncated. For example, 0.5 becomes 127.5, which becomes
        // 127.
        row[nParticle2Emitter::ParticleAlpha] = TruncatedFloat(row[nParticle2Emitter::ParticleAlpha] * 255.0f);
    }
    this->curvesValid = true;
}

// Resamples only when a setter has marked the table stale. Otherwise the last table is returned as
// is.
const float* nParticleShapeNode2::GetSampledCurves()
{
    if (!this->curvesValid)
    {
        this->SampleCurves();
    }
    return this->sampledCurves;
}

nVariable& nParticleShapeNode2::EmitterVar(nRenderContext* renderContext)
{
    // the hint holds for every context whose variables came in the same order
    if ((this->emitterVarIndex >= 0) && (this->emitterVarIndex < renderContext->GetNumLocalVars()) &&
        (nVariable::InvalidHandle != this->emitterVarHandle))
    {
        nVariable& hinted = renderContext->GetLocalVar(this->emitterVarIndex);
        if (hinted.GetHandle() == this->emitterVarHandle)
        {
            return hinted;
        }
    }
    nVariable* var = (nVariable::InvalidHandle != this->emitterVarHandle)
                         ? renderContext->FindLocalVar(this->emitterVarHandle)
                         : nullptr;
    n_assert2(var, "the render context was announced to the particle node (RenderContextCreated)");
    return *var;
}

// This generation stores the emitter pointer itself in the context variable. Null means the node
// has no handle, the context has no variable, or the emitter was already deleted.
nParticle2Emitter* nParticleShapeNode2::GetEmitter(nRenderContext* renderContext)
{
    if (nVariable::InvalidHandle == this->emitterVarHandle)
    {
        return nullptr;
    }
    nVariable* var = renderContext->FindLocalVar(this->emitterVarHandle);
    return var ? static_cast<nParticle2Emitter*>(var->GetObj()) : nullptr;
}

// Same announcement as the first particle node, except the variable is an Object holding the
// emitter pointer rather than an integer key.
void nParticleShapeNode2::RenderContextCreated(nRenderContext* renderContext)
{
    nShapeNode::RenderContextCreated(renderContext);
    if (!this->AreResourcesValid())
    {
        this->LoadResources();
    }
    nParticle2Emitter* emitter = this->refParticleServer->CreateEmitter();
    n_assert(0 != emitter);
    if (nVariable::InvalidHandle == this->emitterVarHandle)
    {
        nString name("particleemitter:");
        name.Append(this->GetFullName());
        this->emitterVarHandle = nVariableServer::Instance()->GetVariableHandle(name.Get());
    }
    nVariable var(nVariable::Object, this->emitterVarHandle);
    var.SetObj(emitter);
    this->emitterVarIndex = renderContext->AddLocalVar(var);
}

// The base class runs first. The emitter is then deleted through the server singleton and the
// variable cleared. After this, GetEmitter returns null for the context and RenderTransform's
// assert fires.
void nParticleShapeNode2::RenderContextDestroyed(nRenderContext* renderContext)
{
    nShapeNode::RenderContextDestroyed(renderContext);
    nVariable& var = this->EmitterVar(renderContext);
    nParticle2Emitter* emitter = static_cast<nParticle2Emitter*>(var.GetObj());
    n_assert(0 != emitter);
    nParticleServer2::Instance()->DeleteEmitter(emitter);
    // the context must not reach the deleted emitter again
    var.SetObj(nullptr);
}

bool nParticleShapeNode2::RenderTransform(nSceneServer* sceneServer, nRenderContext* renderContext,
                                          const matrix44& parentMatrix)
{
    n_assert(sceneServer);
    n_assert(renderContext);
    this->InvokeAnimators(nAnimator::Transform, renderContext);

    nParticle2Emitter* emitter = static_cast<nParticle2Emitter*>(this->EmitterVar(renderContext).GetObj());
    n_assert(0 != emitter);
    // The table is a member array that SampleCurves rewrites in place, so its address does not
    // change. An emitter that already holds the pointer sees resampled values without being given
    // it again.
    const float* table = this->GetSampledCurves();
    // Only an emitter without a table gets one, and only then are its particles resized. So this
    // happens once per emitter, on its first transform pass.
    if (!emitter->GetStaticCurvePtr())
    {
        emitter->SetStaticCurvePtr(table);
        emitter->ResizeParticles();
    }

    nVariable* windVar = renderContext->GetVariable(this->windHandle);
    n_assert2(windVar, "No 'wind' variable provided by application!");
    emitter->SetTransform(this->transform.GetMatrix() * parentMatrix);
    emitter->SetWind(windVar->GetFloat4());

    // a mesh that did not load was reported then; without it nothing emits
    emitter->SetEmitterMesh(nullptr);
    emitter->SetMeshGroupIndex(this->groupIndex);
    emitter->SetEmitterMesh(this->GetMeshObject());

    emitter->SetGravity(this->gravity);
    // Tile counts below 1 are sent as 1.
    emitter->SetTileTexture(n_max(this->tileTexture, 1));
    emitter->SetStretchToStart(this->stretchToStart);
    emitter->SetParticleStretch(this->particleStretch);
    emitter->SetStartRotationMin(this->startRotationMin);
    emitter->SetStartRotationMax(this->startRotationMax);
    emitter->SetParticleVelocityRandomize(this->particleVelocityRandomize);
    emitter->SetParticleRotationRandomize(this->particleRotationRandomize);
    emitter->SetParticleSizeRandomize(this->particleSizeRandomize);
    emitter->SetRandomRotDir(this->randomRotDir);
    emitter->SetPrecalcTime(this->precalcTime);
    emitter->SetViewAngleFade(this->viewAngleFade);
    emitter->SetStretchDetail(this->stretchDetail);
    emitter->SetStartDelay(this->startDelay);
    emitter->SetEmissionDuration(this->emissionDuration);
    emitter->SetLoop(this->loop);
    emitter->SetActivityDistance(this->activityDistance);
    emitter->SetRenderOldestFirst(this->renderOldestFirst);
    // Marked as set up only after every parameter has been pushed.
    emitter->SetIsSetUp(true);

    // the particles are in world space already
    sceneServer->SetModelTransform(matrix44());
    return true;
}

bool nParticleShapeNode2::ApplyGeometry(nSceneServer* /*sceneServer*/)
{
    return true;
}

// The time variable and the emitter are both required even when the node is invisible. Unlike the
// first particle node, no Trigger call is made here, only Render.
bool nParticleShapeNode2::RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext)
{
    n_assert(sceneServer);
    n_assert(renderContext);
    nVariable* timeVar = renderContext->GetVariable(this->timeHandle);
    n_assert2(timeVar, "No 'time' variable provided by application!");
    const float curTime = timeVar->GetFloat();
    n_assert(curTime >= 0.0f);

    nParticle2Emitter* emitter = static_cast<nParticle2Emitter*>(this->EmitterVar(renderContext).GetObj());
    n_assert(0 != emitter);
    // The invisible flag skips only drawing; RenderTransform has already updated the emitter this
    // frame.
    if (!this->invisible)
    {
        emitter->Render(curTime);
    }
    return true;
}

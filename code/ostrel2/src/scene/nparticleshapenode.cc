//------------------------------------------------------------------------------
//  nParticleShapeNode
//------------------------------------------------------------------------------
#include "scene/nparticleshapenode.h"
#include "kernel/nkernelserver.h"
#include "scene/nanimator.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "variable/nvariableserver.h"

N_IMPLEMENT_CLASS_CMDS(nParticleShapeNode, "nshapenode")

nParticleShapeNode::nParticleShapeNode() :
    refParticleServer("/sys/servers/particle"),
    emitterVarIndex(-1),
    emissionDuration(10.0),
    loop(true),
    activityDistance(10.0f),
    spreadAngle(0.0f),
    birthDelay(0.0f),
    startRotation(0.0f),
    renderOldestFirst(true),
    rgbCurve(vector3(1.0f, 1.0f, 1.0f), vector3(1.0f, 1.0f, 1.0f), vector3(1.0f, 1.0f, 1.0f),
             vector3(1.0f, 1.0f, 1.0f), 0.2f, 0.8f),
    timeHandle(nVariableServer::Instance()->GetVariableHandle("time")),
    windHandle(nVariableServer::Instance()->GetVariableHandle("wind")),
    emitterVarHandle(nVariable::InvalidHandle)
{
    // Only the velocity-factor curve gets explicit values here: all four keys are 1.0, the key
    // positions are 0.2 and 0.8, and frequency, amplitude and modulation are zero. The other
    // curves keep nEnvelopeCurve's default construction.
    this->curves[nParticleEmitter::ParticleVelocityFactor] =
        nEnvelopeCurve(1.0f, 1.0f, 1.0f, 1.0f, 0.2f, 0.8f, 0.0f, 0.0f, 0);
}

nParticleShapeNode::~nParticleShapeNode()
{
    // Drops the reference to the particle server when the node goes away.
    this->refParticleServer.invalidate();
}

// curveType must lie in [0, CurveTypeCount). It indexes curves directly, and only asserts guard
// the range.
void nParticleShapeNode::SetCurve(nParticleEmitter::CurveType curveType, const nEnvelopeCurve& curve)
{
    n_assert(curveType < nParticleEmitter::CurveTypeCount);
    n_assert(curveType >= 0);
    this->curves[curveType] = curve;
}

const nEnvelopeCurve& nParticleShapeNode::GetCurve(nParticleEmitter::CurveType curveType) const
{
    n_assert(curveType < nParticleEmitter::CurveTypeCount);
    n_assert(curveType >= 0);
    return this->curves[curveType];
}

// Fast path: the index that AddLocalVar returned in the last RenderContextCreated call. It is
// trusted only if that slot exists and holds this node's handle; otherwise the variable is looked
// up by handle. If the context was never announced to this node, the assert fires.
nVariable& nParticleShapeNode::EmitterVar(nRenderContext* renderContext)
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

// Unlike EmitterVar, this never asserts. It returns -1 when no handle exists yet or the context
// has no such variable.
int nParticleShapeNode::GetEmitterKey(nRenderContext* renderContext)
{
    if (nVariable::InvalidHandle == this->emitterVarHandle)
    {
        return -1;
    }
    nVariable* var = renderContext->FindLocalVar(this->emitterVarHandle);
    return var ? var->GetInt() : -1;
}

// Each render context gets its own emitter. The context stores that emitter's integer key, not a
// pointer, in a local variable.
void nParticleShapeNode::RenderContextCreated(nRenderContext* renderContext)
{
    nShapeNode::RenderContextCreated(renderContext);
    if (!this->AreResourcesValid())
    {
        this->LoadResources();
    }
    nParticleEmitter* emitter = this->refParticleServer->CreateEmitter();
    n_assert(0 != emitter);
    // The variable name is "particleemitter:" plus the node's full name. It never changes, so the
    // handle is fetched once and shared by every context of this node.
    if (nVariable::InvalidHandle == this->emitterVarHandle)
    {
        nString name("particleemitter:");
        name.Append(this->GetFullName());
        this->emitterVarHandle = nVariableServer::Instance()->GetVariableHandle(name.Get());
    }
    // The returned slot index becomes the hint that EmitterVar tries first.
    this->emitterVarIndex = renderContext->AddLocalVar(nVariable(this->emitterVarHandle, emitter->GetKey()));
}

bool nParticleShapeNode::RenderTransform(nSceneServer* sceneServer, nRenderContext* renderContext,
                                         const matrix44& parentMatrix)
{
    n_assert(sceneServer);
    n_assert(renderContext);
    this->InvokeAnimators(nAnimator::Transform, renderContext);

    // The variable is taken by reference so that SetInt below updates the key stored in the
    // context itself.
    nVariable& var = this->EmitterVar(renderContext);
    nParticleServer* server = this->refParticleServer.get();
    // The key can stop resolving. In that case a fresh emitter is made and its key is written
    // back, so RenderGeometry's lookup under the same key succeeds this frame.
    nParticleEmitter* emitter = server->FindEmitter(var.GetInt());
    if (!emitter)
    {
        // the server dropped it: not drawn last frame, or its time ran back
        emitter = server->CreateEmitter();
        n_assert(0 != emitter);
        var.SetInt(emitter->GetKey());
    }

    // a mesh that did not load was reported then; without it nothing emits
    emitter->SetMeshGroupIndex(this->groupIndex);
    emitter->SetEmitterMesh(this->GetMeshObject());
    // The node's local matrix times the parent's gives the emitter a world-space transform.
    emitter->SetTransform(this->transform.GetMatrix() * parentMatrix);

    // A missing "wind" variable is only caught by the assert; the following line dereferences it.
    nVariable* windVar = renderContext->GetVariable(this->windHandle);
    n_assert2(windVar, "No 'wind' variable provided by application!");
    emitter->SetWind(windVar->GetFloat4());

    emitter->SetEmissionDuration(float(this->emissionDuration));
    emitter->SetLoop(this->loop);
    emitter->SetActivityDistance(this->activityDistance);
    emitter->SetSpreadAngle(this->spreadAngle);
    emitter->SetBirthDelay(this->birthDelay);
    emitter->SetStartRotation(this->startRotation);
    emitter->SetRenderOldestFirst(this->renderOldestFirst);
    // All parameters and every curve slot are pushed on each transform pass, so a script change
    // reaches the emitter on the next frame.
    for (int i = 0; i < nParticleEmitter::CurveTypeCount; i++)
    {
        emitter->SetCurve(i, this->curves[i]);
    }
    emitter->SetRGBCurve(this->rgbCurve);

    // the particles are in world space already
    sceneServer->SetModelTransform(matrix44());
    return true;
}

// No mesh is bound here; the emitter does its own drawing in RenderGeometry.
bool nParticleShapeNode::ApplyGeometry(nSceneServer* /*sceneServer*/)
{
    return true;
}

// Depends on RenderTransform having run first this frame, since that call guarantees an emitter
// exists under the stored key. Trigger and Render both get the same time value.
bool nParticleShapeNode::RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext)
{
    n_assert(sceneServer);
    n_assert(renderContext);
    const int key = this->EmitterVar(renderContext).GetInt();

    nVariable* timeVar = renderContext->GetVariable(this->timeHandle);
    n_assert2(timeVar, "No 'time' variable provided by application!");
    const float curTime = timeVar->GetFloat();
    // Time read from the context must be non-negative.
    n_assert(curTime >= 0.0f);

    nParticleEmitter* emitter = this->refParticleServer->FindEmitter(key);
    n_assert(0 != emitter);
    emitter->Trigger(curTime);
    emitter->Render(curTime);
    return true;
}

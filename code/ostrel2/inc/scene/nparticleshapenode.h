#ifndef N_PARTICLESHAPENODE_H
#define N_PARTICLESHAPENODE_H
//------------------------------------------------------------------------------
//  nParticleShapeNode: the scene node of a classic particle effect. Its
//  mesh group is the emitter shape: particles are born on its vertices.
//
//  It keeps every emitter parameter and curve. The emitters themselves live
//  in the particle server, one per render context; the context keeps the
//  emitter's key in a local variable tagged with a handle of this node, so
//  each context finds its own whatever order its variables have. Every
//  frame the context is drawn, the node hands its emitter the transform,
//  the wind and all parameters, then triggers and renders it with the
//  context's "time".
//
//  A context that is not drawn for a frame loses its emitter (the server
//  deletes it); the next frame starts a new one.
//------------------------------------------------------------------------------
#include "kernel/nautoref.h"
#include "mathlib/envelopecurve.h"
#include "particle/nenvelopecurve.h"
#include "particle/nparticleemitter.h"
#include "particle/nparticleserver.h"
#include "scene/nshapenode.h"
#include "variable/nvariable.h"

class nParticleShapeNode : public nShapeNode
{
public:
    nParticleShapeNode();

    bool SaveCmds(nPersistServer* ps) override;
    /// makes the context's emitter and its variable
    void RenderContextCreated(nRenderContext* renderContext) override;
    /// hands the emitter everything it needs for this frame
    bool RenderTransform(nSceneServer* sceneServer, nRenderContext* renderContext,
                         const matrix44& parentMatrix) override;
    /// nothing to bind: the emitters draw through their own mesh
    bool ApplyGeometry(nSceneServer* sceneServer) override;
    /// triggers and renders the context's emitter
    bool RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext) override;

    void SetEmissionDuration(double d) { this->emissionDuration = d; }
    double GetEmissionDuration() const { return this->emissionDuration; }
    void SetLoop(bool b) { this->loop = b; }
    bool GetLoop() const { return this->loop; }
    void SetActivityDistance(float d) { this->activityDistance = d; }
    float GetActivityDistance() const { return this->activityDistance; }
    /// degrees
    void SetSpreadAngle(float a) { this->spreadAngle = a; }
    float GetSpreadAngle() const { return this->spreadAngle; }
    void SetBirthDelay(float d) { this->birthDelay = d; }
    float GetBirthDelay() const { return this->birthDelay; }
    /// radians
    void SetStartRotation(float r) { this->startRotation = r; }
    float GetStartRotation() const { return this->startRotation; }
    void SetRenderOldestFirst(bool b) { this->renderOldestFirst = b; }
    bool GetRenderOldestFirst() const { return this->renderOldestFirst; }
    /// curve by nParticleEmitter::CurveType; rotation velocity in radians
    void SetCurve(nParticleEmitter::CurveType curveType, const nEnvelopeCurve& curve);
    const nEnvelopeCurve& GetCurve(nParticleEmitter::CurveType curveType) const;
    void SetRGBCurve(const vector3EnvelopeCurve& curve) { this->rgbCurve = curve; }
    const vector3EnvelopeCurve& GetRGBCurve() const { return this->rgbCurve; }

    /// the key of the context's emitter, -1 when the context has none
    int GetEmitterKey(nRenderContext* renderContext);

protected:
    ~nParticleShapeNode() override;

private:
    /// the context's variable holding the emitter key; fatal when the
    /// context was never announced to this node
    nVariable& EmitterVar(nRenderContext* renderContext);

    nAutoRef<nParticleServer> refParticleServer;
    /// where the last context keeps its variable; other contexts are searched
    int emitterVarIndex;
    double emissionDuration;
    bool loop;
    float activityDistance;
    float spreadAngle;
    float birthDelay;
    float startRotation;
    bool renderOldestFirst;
    nEnvelopeCurve curves[nParticleEmitter::CurveTypeCount];
    vector3EnvelopeCurve rgbCurve;
    nVariable::Handle timeHandle;
    nVariable::Handle windHandle;
    /// tags this node's variable in the contexts; declared at the first context
    nVariable::Handle emitterVarHandle;
};

#endif

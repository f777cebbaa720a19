#ifndef N_PARTICLESHAPENODE2_H
#define N_PARTICLESHAPENODE2_H
//------------------------------------------------------------------------------
//  nParticleShapeNode2: the scene node of a particle effect of the second
//  system. Like the classic node its mesh group is the emitter shape and
//  it keeps every parameter and curve; unlike it:
//
//  - it samples its curves once into a table of 100 rows (one per percent)
//    that its emitters read, and samples again after any curve changed;
//  - each render context's emitter lives exactly as long as the context
//    (made in RenderContextCreated, deleted in RenderContextDestroyed) and
//    is kept as an object variable tagged with a handle of this node;
//  - the server simulates the emitters every frame; RenderGeometry only
//    draws.
//
//  The commands only set; the tools change loaded nodes through the same
//  setters, which clear the table for the next frame.
//------------------------------------------------------------------------------
#include "kernel/nautoref.h"
#include "mathlib/envelopecurve.h"
#include "particle/nenvelopecurve.h"
#include "particle/nparticle2emitter.h"
#include "particle/nparticleserver2.h"
#include "scene/nshapenode.h"
#include "variable/nvariable.h"

class nParticleShapeNode2 : public nShapeNode
{
public:
    nParticleShapeNode2();

    bool SaveCmds(nPersistServer* ps) override;
    /// makes the context's emitter
    void RenderContextCreated(nRenderContext* renderContext) override;
    /// deletes the context's emitter
    void RenderContextDestroyed(nRenderContext* renderContext) override;
    /// hands the emitter the table, the transform, the wind and the parameters
    bool RenderTransform(nSceneServer* sceneServer, nRenderContext* renderContext,
                         const matrix44& parentMatrix) override;
    /// nothing to bind: the emitters draw through their own mesh
    bool ApplyGeometry(nSceneServer* sceneServer) override;
    /// draws the context's emitter unless the node is invisible
    bool RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext) override;

    void SetInvisible(bool b) { this->invisible = b; }
    bool GetInvisible() const { return this->invisible; }
    void SetEmissionDuration(float d) { this->emissionDuration = d; }
    float GetEmissionDuration() const { return this->emissionDuration; }
    void SetLoop(bool b) { this->loop = b; }
    bool GetLoop() const { return this->loop; }
    void SetActivityDistance(float d) { this->activityDistance = d; }
    float GetActivityDistance() const { return this->activityDistance; }
    void SetRenderOldestFirst(bool b) { this->renderOldestFirst = b; }
    bool GetRenderOldestFirst() const { return this->renderOldestFirst; }
    /// radians
    void SetStartRotationMin(float r) { this->startRotationMin = r; }
    float GetStartRotationMin() const { return this->startRotationMin; }
    void SetStartRotationMax(float r) { this->startRotationMax = r; }
    float GetStartRotationMax() const { return this->startRotationMax; }
    void SetGravity(float g) { this->gravity = g; }
    float GetGravity() const { return this->gravity; }
    void SetParticleStretch(float s) { this->particleStretch = s; }
    float GetParticleStretch() const { return this->particleStretch; }
    /// horizontal strips of the texture; below 1 counts as 1
    void SetTileTexture(int n) { this->tileTexture = n; }
    int GetTileTexture() const { return this->tileTexture; }
    void SetStretchToStart(bool b) { this->stretchToStart = b; }
    bool GetStretchToStart() const { return this->stretchToStart; }
    void SetPrecalcTime(float t) { this->precalcTime = t; }
    float GetPrecalcTime() const { return this->precalcTime; }
    void SetStretchDetail(int d) { this->stretchDetail = d; }
    int GetStretchDetail() const { return this->stretchDetail; }
    void SetViewAngleFade(bool b) { this->viewAngleFade = b; }
    bool GetViewAngleFade() const { return this->viewAngleFade; }
    void SetStartDelay(float d) { this->startDelay = d; }
    float GetStartDelay() const { return this->startDelay; }
    void SetParticleVelocityRandomize(float r) { this->particleVelocityRandomize = r; }
    float GetParticleVelocityRandomize() const { return this->particleVelocityRandomize; }
    void SetParticleRotationRandomize(float r) { this->particleRotationRandomize = r; }
    float GetParticleRotationRandomize() const { return this->particleRotationRandomize; }
    void SetParticleSizeRandomize(float r) { this->particleSizeRandomize = r; }
    float GetParticleSizeRandomize() const { return this->particleSizeRandomize; }
    void SetRandomRotDir(bool b) { this->randomRotDir = b; }
    bool GetRandomRotDir() const { return this->randomRotDir; }
    /// a curve slot (nParticle2Emitter::CurveColumn); the table is sampled again
    void SetCurve(nParticle2Emitter::CurveColumn slot, const nEnvelopeCurve& curve);
    const nEnvelopeCurve& GetCurve(nParticle2Emitter::CurveColumn slot) const;
    /// the colour curve; the table is sampled again
    void SetRGBCurve(const vector3EnvelopeCurve& curve);
    const vector3EnvelopeCurve& GetRGBCurve() const { return this->rgbCurve; }

    /// the sampled table, rebuilt first when a curve changed
    const float* GetSampledCurves();
    bool IsCurveTableValid() const { return this->curvesValid; }
    /// the context's emitter, null when the context has none
    nParticle2Emitter* GetEmitter(nRenderContext* renderContext);

protected:
    ~nParticleShapeNode2() override;

private:
    /// the context's variable holding the emitter; fatal when the context
    /// was never announced to this node
    nVariable& EmitterVar(nRenderContext* renderContext);
    /// samples every curve into the table
    void SampleCurves();

    nAutoRef<nParticleServer2> refParticleServer;
    /// where the last context keeps its variable; other contexts are searched
    int emitterVarIndex;
    float emissionDuration;
    bool loop;
    float activityDistance;
    float startRotationMin;
    float startRotationMax;
    float gravity;
    float particleStretch;
    float particleVelocityRandomize;
    float particleRotationRandomize;
    float particleSizeRandomize;
    float precalcTime;
    bool randomRotDir;
    int tileTexture;
    bool stretchToStart;
    bool renderOldestFirst;
    bool invisible;
    bool viewAngleFade;
    int stretchDetail;
    float startDelay;
    nEnvelopeCurve curves[nParticle2Emitter::CurveTypeCount];
    vector3EnvelopeCurve rgbCurve;
    nVariable::Handle timeHandle;
    nVariable::Handle windHandle;
    /// tags this node's variable in the contexts; declared at the first context
    nVariable::Handle emitterVarHandle;
    bool curvesValid;
    float sampledCurves[nParticle2Emitter::CurveSamples * nParticle2Emitter::CurveTypeCount];
};

#endif

#ifndef N_RPPASS_H
#define N_RPPASS_H
//------------------------------------------------------------------------------
//  nRpPass: one pass of a render path section. It binds up to four render
//  targets (an empty first slot is the back buffer), clears them, may open
//  an effect for the whole pass, draw the GUI and a full-screen quad, and
//  holds the phases that draw the scene.
//
//  A pass with a shadow technique or the occlusion flag is run by the
//  scene server itself; the others are opened with Begin(), which answers
//  0 when the pass is skipped (shadow condition failed, no scene), and
//  closed with End(), which a skipped pass ignores.
//------------------------------------------------------------------------------
#include "gfx2/nmesh2.h"
#include "gfx2/nshaderparams.h"
#include "kernel/nprofiler.h"
#include "renderpath/nrpphase.h"
#include "renderpath/nrpresourceref.h"
#include "util/narray.h"
#include "util/nfixedarray.h"
#include "util/nstring.h"
#include "variable/nvariablecontext.h"

class nRpPass
{
public:
    enum
    {
        /// render target slots
        MaxRenderTargets = 4,
    };

    enum ShadowTechnique
    {
        NoShadows = 0,
        Simple = 1,
        MultiLight = 2,
    };

    /// bits of the clear flags (the gfx server's buffer bits)
    enum ClearFlag
    {
        ClearColor = (1 << 0),
        ClearDepth = (1 << 1),
        ClearStencil = (1 << 2),
    };

    nRpPass();

    void SetRenderPath(nRenderPath2* rp) { this->renderPath = rp; }
    void SetSection(nRpSection* s) { this->section = s; }
    void SetName(const nString& n) { this->name = n; }
    const nString& GetName() const { return this->name; }
    void SetShaderAlias(const nString& s) { this->shaderAlias = s; }
    const nString& GetShaderAlias() const { return this->shaderAlias; }
    void SetTechnique(const nString& t) { this->technique = t; }
    const nString& GetTechnique() const { return this->technique; }
    void SetRenderTargetName(int slot, const nString& n) { this->renderTargetNames[slot] = n; }
    const nString& GetRenderTargetName(int slot) const { return this->renderTargetNames[slot]; }
    void SetClearFlags(int f) { this->clearFlags = f; }
    int GetClearFlags() const { return this->clearFlags; }
    void SetClearColor(const vector4& c) { this->clearColor = c; }
    const vector4& GetClearColor() const { return this->clearColor; }
    void SetClearDepth(float d) { this->clearDepth = d; }
    float GetClearDepth() const { return this->clearDepth; }
    void SetClearStencil(int s) { this->clearStencil = s; }
    int GetClearStencil() const { return this->clearStencil; }
    void SetShadowTechnique(ShadowTechnique t) { this->shadowTechnique = t; }
    ShadowTechnique GetShadowTechnique() const { return this->shadowTechnique; }
    void SetDrawFullscreenQuad(bool b) { this->drawQuad = b; }
    bool GetDrawFullscreenQuad() const { return this->drawQuad; }
    void SetDrawGui(bool b) { this->drawGui = b; }
    bool GetDrawGui() const { return this->drawGui; }
    void SetShadowEnabledCondition(bool b) { this->shadowEnabledCondition = b; }
    bool GetShadowEnabledCondition() const { return this->shadowEnabledCondition; }
    void SetOcclusionQuery(bool b) { this->occlusionQuery = b; }
    bool GetOcclusionQuery() const { return this->occlusionQuery; }
    void SetStatsEnabled(bool b) { this->drawStats = b; }
    bool GetStatsEnabled() const { return this->drawStats; }
    /// constant effect arguments of the pass's effect
    nShaderParams& GetShaderParams() { return this->shaderParams; }
    /// parameters bound to global variables
    nVariableContext& GetVarContext() { return this->varContext; }
    int GetShaderIndex() const { return this->rpShaderIndex; }
    /// the pass's effect, null without one
    nShader2* GetShader() const;
    void AddPhase(const nRpPhase& p) { this->phases.Append(p); }
    int GetNumPhases() const { return this->phases.Size(); }
    nRpPhase& GetPhase(int i) const { return this->phases[i]; }

    /// "NoShadows", "Simple", "MultiLight"; any other text is fatal
    static ShadowTechnique StringToShadowTechnique(const char* str);

    /// resolves the alias, makes the shared quad mesh; cheap after the first
    void Validate();
    /// the number of phases, 0 when the pass is skipped
    int Begin();
    void End();
    /// draws the quad covering the current render target, inside the
    /// pass's open effect pass
    void DrawFullScreenQuad();

private:
    /// an ordinary pass: neither the shadow pass nor the occlusion pass
    bool IsOrdinary() const { return (NoShadows == this->shadowTechnique) && !this->occlusionQuery; }
    /// the conditions of a pass that draws only when shadows can be drawn
    bool ShadowsPossible() const;
    /// GUI and console, through whoever is there
    void RenderGui();

    nRenderPath2* renderPath;
    nRpSection* section;
    bool inBegin;
    nString name;
    nString shaderAlias;
    nString technique;
    nFixedArray<nString> renderTargetNames;
    int rpShaderIndex;
    nShaderParams shaderParams;
    nVariableContext varContext;
    nRpResourceRef<nMesh2> quadMesh;
    nArray<nRpPhase> phases;
    int clearFlags;
    vector4 clearColor;
    float clearDepth;
    int clearStencil;
    ShadowTechnique shadowTechnique;
    bool drawQuad;
    bool drawGui;
    bool shadowEnabledCondition;
    bool occlusionQuery;
    bool drawStats;
    bool profilerBound;
    nProfiler profiler;
};

#endif

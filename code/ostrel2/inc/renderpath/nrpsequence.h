#ifndef N_RPSEQUENCE_H
#define N_RPSEQUENCE_H
//------------------------------------------------------------------------------
//  nRpSequence: the innermost step of a render path: it draws the scene
//  geometry filed under one shader alias (its bucket) with that shader.
//
//  Per frame: Begin() answers the effect's pass count; each effect pass
//  runs between BeginPass() and EndPass(); End() closes the effect.
//------------------------------------------------------------------------------
#include "gfx2/nshaderparams.h"
#include "util/nstring.h"
#include "variable/nvariablecontext.h"

class nRenderPath2;
class nRpPass;
class nRpPhase;
class nRpSection;
class nShader2;

class nRpSequence
{
public:
    nRpSequence();

    void SetRenderPath(nRenderPath2* rp) { this->renderPath = rp; }
    void SetSection(nRpSection* s) { this->section = s; }
    void SetPass(nRpPass* p) { this->pass = p; }
    void SetPhase(nRpPhase* p) { this->phase = p; }
    void SetShaderAlias(const nString& s) { this->shaderAlias = s; }
    const nString& GetShaderAlias() const { return this->shaderAlias; }
    void SetTechnique(const nString& t) { this->technique = t; }
    const nString& GetTechnique() const { return this->technique; }
    void SetFirstLightAlpha(bool b) { this->firstLightAlpha = b; }
    bool GetFirstLightAlpha() const { return this->firstLightAlpha; }
    void SetShaderUpdatesEnabled(bool b) { this->shaderUpdates = b; }
    bool GetShaderUpdatesEnabled() const { return this->shaderUpdates; }
    void SetMvpOnly(bool b) { this->mvpOnly = b; }
    bool GetMvpOnly() const { return this->mvpOnly; }
    /// constant effect arguments
    nShaderParams& GetShaderParams() { return this->shaderParams; }
    /// parameters bound to global variables: handle of the variable, value
    /// the shader parameter
    nVariableContext& GetVarContext() { return this->varContext; }
    /// index of the alias in the render path's shader list, -1 until valid
    int GetShaderIndex() const { return this->rpShaderIndex; }
    /// the bucket of scene geometry the sequence draws
    int GetShaderBucketIndex() const;
    nShader2* GetShader() const;

    /// resolves the alias once; an alias the file does not define is fatal
    void Validate();
    int Begin();
    void BeginPass(int pass);
    void EndPass();
    void End();

private:
    nRenderPath2* renderPath;
    nRpSection* section;
    nRpPass* pass;
    nRpPhase* phase;
    nString shaderAlias;
    nString technique;
    int rpShaderIndex;
    nShaderParams shaderParams;
    nVariableContext varContext;
    bool firstLightAlpha;
    bool shaderUpdates;
    bool mvpOnly;
};

#endif

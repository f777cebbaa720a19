#ifndef N_RPPHASE_H
#define N_RPPHASE_H
//------------------------------------------------------------------------------
//  nRpPhase: a step of a render path pass with one effect that stays open
//  around its sequences and a lighting mode that decides how the scene
//  server lights the shapes they draw.
//------------------------------------------------------------------------------
#include "kernel/nprofiler.h"
#include "renderpath/nrpsequence.h"
#include "util/narray.h"
#include "util/nstring.h"

class nRpPhase
{
public:
    enum SortingOrder
    {
        None = 0,
        FrontToBack = 1,
        BackToFront = 2,
    };

    /// the gfx server's light modes
    enum LightMode
    {
        Off = 0,
        FFP = 1,
        Shader = 2,
    };

    nRpPhase();

    void SetRenderPath(nRenderPath2* rp) { this->renderPath = rp; }
    void SetSection(nRpSection* s) { this->section = s; }
    void SetPass(nRpPass* p) { this->pass = p; }
    void SetName(const nString& n) { this->name = n; }
    const nString& GetName() const { return this->name; }
    void SetShaderAlias(const nString& s) { this->shaderAlias = s; }
    const nString& GetShaderAlias() const { return this->shaderAlias; }
    void SetTechnique(const nString& t) { this->technique = t; }
    const nString& GetTechnique() const { return this->technique; }
    void SetSortingOrder(SortingOrder o) { this->sortingOrder = o; }
    SortingOrder GetSortingOrder() const { return this->sortingOrder; }
    void SetLightMode(LightMode m) { this->lightMode = m; }
    LightMode GetLightMode() const { return this->lightMode; }
    int GetShaderIndex() const { return this->rpShaderIndex; }
    nShader2* GetShader() const;
    void AddSequence(const nRpSequence& s) { this->sequences.Append(s); }
    int GetNumSequences() const { return this->sequences.Size(); }
    nRpSequence& GetSequence(int i) const { return this->sequences[i]; }

    /// "None", "FrontToBack", "BackToFront"; any other text is fatal
    static SortingOrder StringToSortingOrder(const char* str);
    /// "Off", "FFP", "Shader"; any other text is fatal
    static LightMode StringToLightMode(const char* str);

    void Validate();
    /// opens the phase's effect; the number of sequences
    int Begin();
    void End();

private:
    nRenderPath2* renderPath;
    nRpSection* section;
    nRpPass* pass;
    bool inBegin;
    nString name;
    nString shaderAlias;
    nString technique;
    int rpShaderIndex;
    SortingOrder sortingOrder;
    LightMode lightMode;
    nArray<nRpSequence> sequences;
    bool profilerBound;
    nProfiler profiler;
};

#endif

#ifndef N_RPSECTION_H
#define N_RPSECTION_H
//------------------------------------------------------------------------------
//  nRpSection: a named, ordered list of render path passes. The scene
//  server draws the section "default" every frame, and camera nodes draw
//  sections of their own.
//------------------------------------------------------------------------------
#include "kernel/nprofiler.h"
#include "renderpath/nrppass.h"
#include "util/narray.h"
#include "util/nstring.h"

class nRpSection
{
public:
    nRpSection();

    void SetRenderPath(nRenderPath2* rp) { this->renderPath = rp; }
    void SetName(const nString& n) { this->name = n; }
    const nString& GetName() const { return this->name; }
    void AddPass(const nRpPass& p) { this->passes.Append(p); }
    int GetNumPasses() const { return this->passes.Size(); }
    nRpPass& GetPass(int i) const { return this->passes[i]; }

    /// gives every pass its back pointers and validates it
    void Validate();
    /// the number of passes
    int Begin();
    void End();

private:
    nRenderPath2* renderPath;
    nString name;
    bool inBegin;
    nArray<nRpPass> passes;
    bool profilerBound;
    nProfiler profiler;
};

#endif

//------------------------------------------------------------------------------
//  nRpPhase
//------------------------------------------------------------------------------
#include "renderpath/nrpphase.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nshader2.h"
#include "renderpath/nrenderpath2.h"

#include <cstring>

// A phase within a pass, which always runs with a shader found by its alias and owns a list of
// sequences. Validate must come before Begin: it names the profiler once, gives each sequence its
// back-pointers and validates it, and resolves the alias. Begin resets the scissor rectangle,
// starts the single shader pass and returns how many sequences to render; End closes that shader
// pass and must follow a Begin. The two string converters stop the program on any name they don't
// know.
nRpPhase::nRpPhase() :
    renderPath(nullptr),
    section(nullptr),
    pass(nullptr),
    inBegin(false),
    rpShaderIndex(-1),
    sortingOrder(FrontToBack),
    lightMode(Off),
    sequences(0, 4),
    profilerBound(false)
{
}

nRpPhase::SortingOrder nRpPhase::StringToSortingOrder(const char* str)
{
    n_assert(str);
    if (0 == strcmp(str, "None"))
    {
        return None;
    }
    if (0 == strcmp(str, "FrontToBack"))
    {
        return FrontToBack;
    }
    if (0 == strcmp(str, "BackToFront"))
    {
        return BackToFront;
    }
    n_fatal_error("nRpPhase::StringToSortingOrder(): invalid string '%s'!", str);
}

nRpPhase::LightMode nRpPhase::StringToLightMode(const char* str)
{
    n_assert(str);
    if (0 == strcmp(str, "Off"))
    {
        return Off;
    }
    if (0 == strcmp(str, "FFP"))
    {
        return FFP;
    }
    if (0 == strcmp(str, "Shader"))
    {
        return Shader;
    }
    n_fatal_error("nRpPhase::StringToLightMode(): invalid string '%s'!", str);
}

nShader2* nRpPhase::GetShader() const
{
    n_assert(this->renderPath);
    // Unlike a pass, a phase has no shaderless case, so Validate must already have resolved the
    // index.
    n_assert(-1 != this->rpShaderIndex);
    return this->renderPath->GetShader(this->rpShaderIndex).GetShader();
}

void nRpPhase::Validate()
{
    n_assert(this->renderPath);
    n_assert(this->section);
    n_assert(this->pass);
    if (!this->profilerBound)
    {
        nString profName;
        profName.Format("profRpPhase_%s_%s_%s", this->section->GetName().Get(), this->pass->GetName().Get(),
                        this->name.Get());
        // names from the file must not lead elsewhere in the object tree
        profName.ReplaceChars("/:", '_');
        this->profiler.Initialize(profName.Get());
        this->profilerBound = true;
    }
    for (int i = 0; i < this->sequences.Size(); i++)
    {
        nRpSequence& seq = this->sequences[i];
        // Each sequence needs all four back-pointers before its own Validate runs.
        seq.SetRenderPath(this->renderPath);
        seq.SetSection(this->section);
        seq.SetPass(this->pass);
        seq.SetPhase(this);
        seq.Validate();
    }
    if (-1 == this->rpShaderIndex)
    {
        // The alias is required here, and an alias that is not listed in the render path is fatal.
        n_assert(!this->shaderAlias.IsEmpty());
        this->rpShaderIndex = this->renderPath->FindShaderIndex(this->shaderAlias);
        if (-1 == this->rpShaderIndex)
        {
            n_fatal_error("nRpPhase::Validate(): couldn't find shader alias '%s' in render path xml file!",
                          this->shaderAlias.Get());
        }
    }
}

int nRpPhase::Begin()
{
    n_assert(!this->inBegin);
    n_assert(-1 != this->rpShaderIndex);
    n_assert(this->renderPath);
    this->profiler.Start();
    nGfxServer2* gfx = nGfxServer2::Instance();
    // Each phase resets the scissor rectangle to 0,0 to 1,1, so a rectangle set during earlier
    // drawing does not carry into this phase.
    gfx->SetScissorRect(rectangle(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)));
    nShader2* shader = this->GetShader();
    if (!this->technique.IsEmpty())
    {
        shader->SetTechnique(this->technique.Get());
    }
    gfx->SetShader(shader);
    const int numShaderPasses = shader->Begin(true);
    // The phase shader must have exactly one pass, which stays open until End.
    n_assert(1 == numShaderPasses);
    shader->BeginPass(0);
    this->inBegin = true;
    return this->sequences.Size();
}

void nRpPhase::End()
{
    // Unlike a pass, End without a matching Begin fails the assert instead of returning quietly.
    n_assert(this->inBegin);
    n_assert(-1 != this->rpShaderIndex);
    nShader2* shader = this->GetShader();
    shader->EndPass();
    shader->End();
    this->inBegin = false;
    this->profiler.Stop();
}

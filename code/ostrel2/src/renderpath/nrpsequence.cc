//------------------------------------------------------------------------------
//  nRpSequence
//------------------------------------------------------------------------------
#include "renderpath/nrpsequence.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nshader2.h"
#include "renderpath/nrenderpath2.h"

// An rpShaderIndex of -1 means the alias is not resolved yet. Validate must resolve it before any
// shader accessor or Begin is used.
nRpSequence::nRpSequence() :
    renderPath(nullptr),
    section(nullptr),
    pass(nullptr),
    phase(nullptr),
    rpShaderIndex(-1),
    firstLightAlpha(false),
    shaderUpdates(true),
    mvpOnly(false)
{
}

int nRpSequence::GetShaderBucketIndex() const
{
    n_assert(this->renderPath);
    n_assert(-1 != this->rpShaderIndex);
    // The index goes back into the render path's shader list, so both accessors depend on Validate
    // having run.
    return this->renderPath->GetShader(this->rpShaderIndex).GetBucketIndex();
}

nShader2* nRpSequence::GetShader() const
{
    n_assert(this->renderPath);
    n_assert(-1 != this->rpShaderIndex);
    return this->renderPath->GetShader(this->rpShaderIndex).GetShader();
}

void nRpSequence::Validate()
{
    n_assert(this->renderPath);
    // The alias is resolved only once. Changing shaderAlias after a successful Validate does not
    // change the shader that is used.
    if (-1 == this->rpShaderIndex)
    {
        n_assert(!this->shaderAlias.IsEmpty());
        this->rpShaderIndex = this->renderPath->FindShaderIndex(this->shaderAlias);
        if (-1 == this->rpShaderIndex)
        {
            n_fatal_error("nRpSequence::Validate(): couldn't find shader alias '%s' in render path xml file!",
                          this->shaderAlias.Get());
        }
    }
}

int nRpSequence::Begin()
{
    n_assert(-1 != this->rpShaderIndex);
    n_assert(this->renderPath);
    nGfxServer2* gfx = nGfxServer2::Instance();
    // The hint is set or cleared on every Begin, so the setting of an earlier sequence never
    // carries over. End clears it again.
    if (this->mvpOnly)
    {
        gfx->SetHint(nGfxServer2::MvpOnly);
    }
    else
    {
        gfx->ClearHint(nGfxServer2::MvpOnly);
    }
    nShader2* shader = this->GetShader();
    // With updates on, the current values of the variables named in varContext are first copied
    // into shaderParams, and then all params go to the shader. With updates off, the shader keeps
    // whatever params it last had.
    if (this->shaderUpdates)
    {
        nRenderPath2::UpdateVariableShaderParams(this->varContext, this->shaderParams);
        shader->SetParams(this->shaderParams);
    }
    // An empty technique leaves the shader on its current technique.
    if (!this->technique.IsEmpty())
    {
        shader->SetTechnique(this->technique.Get());
    }
    // Returns the shader's pass count. The caller then runs BeginPass and EndPass for each pass
    // index before calling End.
    return shader->Begin(false);
}

void nRpSequence::BeginPass(int pass)
{
    n_assert(pass >= 0);
    this->GetShader()->BeginPass(pass);
}

void nRpSequence::EndPass()
{
    this->GetShader()->EndPass();
}

void nRpSequence::End()
{
    this->GetShader()->End();
    nGfxServer2::Instance()->ClearHint(nGfxServer2::MvpOnly);
}

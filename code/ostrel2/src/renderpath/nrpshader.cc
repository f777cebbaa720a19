//------------------------------------------------------------------------------
//  nRpShader
//------------------------------------------------------------------------------
#include "renderpath/nrpshader.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nshader2.h"

nRpShader::nRpShader() :
    bucketIndex(-1)
{
}

// Repeated calls do nothing once a shader is held. NewShader can hand back an object that is
// already loaded, and then its file is not read again.
void nRpShader::Load()
{
    if (this->refShader.IsValid())
    {
        return;
    }
    n_assert(!this->filename.IsEmpty());
    nShader2* shader = nGfxServer2::Instance()->NewShader(this->filename);
    if (!shader)
    {
        n_fatal_error("nRpShader: could not load shader file '%s'!", this->filename.Get());
    }
    if (!shader->IsLoaded())
    {
        shader->SetFilename(this->filename);
        if (!shader->Load())
        {
            // The reference from NewShader is released before the fatal error, so a failed shader
            // is not left held.
            shader->Release();
            n_fatal_error("nRpShader: could not load shader file '%s'!", this->filename.Get());
        }
    }
    this->refShader.Adopt(shader);
}

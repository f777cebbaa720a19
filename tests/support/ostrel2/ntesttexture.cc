//------------------------------------------------------------------------------
//  ntesttexture.cc
//------------------------------------------------------------------------------
#include "support/ostrel2/ntesttexture.h"
#include "support/ostrel2/ntestgfxserver.h"

N_IMPLEMENT_CLASS(nTestTexture, "nd3d9texture")

nTestTexture::~nTestTexture()
{
    // unloaded here, while the override is still ours
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nTestTexture::LoadResource()
{
    // The note is made only after a successful load, so a failed load leaves no "Load" line.
    const bool ok = nD3D9Texture::LoadResource();
    if (ok)
    {
        nTestGfxServer::Note(std::string("Load ") + this->GetFilename().Get());
    }
    return ok;
}

void nTestTexture::UnloadResource()
{
    // Noted before the base unload, while the file name is still available.
    nTestGfxServer::Note(std::string("Unload ") + this->GetFilename().Get());
    nD3D9Texture::UnloadResource();
}

//------------------------------------------------------------------------------
//  nSoundResource
//------------------------------------------------------------------------------
#include "audio3/nsoundresource.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nSoundResource, "nresource")

nSoundResource::nSoundResource() : numTracks(5), ambient(false), streaming(false), looping(false)
{
}

nSoundResource::~nSoundResource()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nSoundResource::LoadResource()
{
    this->SetState(Valid);
    return true;
}

void nSoundResource::UnloadResource()
{
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
//  nDSoundResource
//------------------------------------------------------------------------------
#include "audio3/ndsoundresource.h"
#include "audio3/csoundmanager.h"
#include "audio3/cstreamedsound.h"
#include "audio3/ndsoundserver3.h"
#include "kernel/nkernelserver.h"

using namespace platform;

N_IMPLEMENT_CLASS(nDSoundResource, "nsoundresource")

nDSoundResource::nDSoundResource() :
    refAudioServer("/sys/servers/audio"),
    dsSound(nullptr),
    dsStreamingSound(nullptr)
{
}

nDSoundResource::~nDSoundResource()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

uint32_t nDSoundResource::GetCreationFlags() const
{
    if (this->GetAmbient())
    {
        return DSBCAPS_CTRLVOLUME | DSBCAPS_LOCDEFER;
    }
    return DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D | DSBCAPS_MUTE3DATMAXDISTANCE | DSBCAPS_LOCDEFER;
}

bool nDSoundResource::LoadResource()
{
    n_assert2(!this->IsLoaded(), "a sound resource loads once");
    n_assert2(0 == this->dsSound, "no static sound before loading");
    n_assert2(0 == this->dsStreamingSound, "no streaming sound before loading");
    CSoundManager* manager = this->refAudioServer->GetSoundManager();
    const nString filename = this->GetFilename();
    if (this->GetStreaming())
    {
        if (!manager || !manager->GetDirectSound())
        {
            // a silent server has no device to stream to
            n_fatal_error("nDSoundServer::LoadResource(): Creating streaming sound '%s' failed!", filename.Get());
        }
        manager->CreateStreaming(&this->dsStreamingSound, filename.Get(), this->GetCreationFlags(), DS3DALG_DEFAULT,
                                 StreamBlocks, StreamBlockSize);
        n_assert2(this->dsStreamingSound, "a refused streaming buffer ends the program in the sound manager");
    }
    else
    {
        const HRESULT hr = manager ? manager->Create(&this->dsSound, filename.Get(), this->GetCreationFlags(),
                                                     DS3DALG_DEFAULT, uint32_t(n_max(this->GetNumTracks(), 1)))
                                   : CO_E_NOTINITIALIZED;
        if (FAILED(hr))
        {
            n_fatal_error("nDSoundServer::LoadResource(): Creating static sound '%s' failed!", filename.Get());
        }
        n_assert2(this->dsSound, "the static sound was made");
    }
    this->SetState(Valid);
    return true;
}

void nDSoundResource::UnloadResource()
{
    n_assert2(this->IsLoaded(), "only a loaded sound resource unloads");
    delete this->dsSound;
    this->dsSound = nullptr;
    delete this->dsStreamingSound;
    this->dsStreamingSound = nullptr;
    this->SetState(Unloaded);
}

int nDSoundResource::GetByteSize()
{
    if (this->dsStreamingSound)
    {
        return int(this->dsStreamingSound->GetBufferSize());
    }
    return this->dsSound ? int(this->dsSound->GetBufferSize()) : 0;
}

//------------------------------------------------------------------------------
//  nDSound3
//------------------------------------------------------------------------------
#include "audio3/ndsound3.h"
#include "audio3/cstreamedsound.h"
#include "audio3/ndsoundresource.h"
#include "audio3/ndsoundserver3.h"
#include "kernel/nkernelserver.h"
#include "mathlib/nmath.h"

#include <cstring>

using namespace platform;

N_IMPLEMENT_CLASS(nDSound3, "nsound3")

namespace
{
DSVECTOR Vec(const vector3& v)
{
    return {v.x, v.y, v.z};
}

/// 0..1, with NaN as 0
float Unit(float v)
{
    return (v > 0.0f) ? (v < 1.0f ? v : 1.0f) : 0.0f;
}
}

nDSound3::nDSound3() : refAudioServer("/sys/servers/audio"), bufferIndex(-1)
{
    memset(&this->ds3DProps, 0, sizeof(this->ds3DProps));
    this->ds3DProps.dwSize = sizeof(this->ds3DProps);
}

nDSound3::~nDSound3()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

long nDSound3::VolumeToAttenuation(float volume)
{
    // in double: float rounding would turn -3000 into -2999
    const double v = Unit(volume);
    const double f = v > 0.0 ? v * 0.6 + 0.4 : 0.0;
    // truncated toward zero
    return long(f * 10000.0 - 10000.0);
}

bool nDSound3::LoadResource()
{
    n_assert2(!this->IsLoaded(), "a sound loads once");
    n_assert2(!this->refSoundResource.isvalid(), "no sound resource before loading");
    const nString filename = this->GetFilename();
    nDSoundResource* rsrc = static_cast<nDSoundResource*>(this->refAudioServer->NewSoundResource(filename));
    n_assert2(rsrc, "the audio server makes sound resources");
    if (!rsrc->IsLoaded())
    {
        // the first instance of a file decides for all that share it
        rsrc->SetFilename(filename);
        rsrc->SetNumTracks(this->GetNumTracks());
        rsrc->SetAmbient(this->GetAmbient());
        rsrc->SetStreaming(this->GetStreaming());
        rsrc->SetLooping(this->GetLooping());
        if (!rsrc->Load())
        {
            rsrc->Release();
            return false;
        }
    }
    this->refSoundResource = rsrc;
    this->SetState(Valid);
    return true;
}

void nDSound3::UnloadResource()
{
    n_assert2(this->IsLoaded(), "only a loaded sound unloads");
    n_assert2(this->refSoundResource.isvalid(), "a loaded sound has its resource");
    this->Stop();
    this->refSoundResource->Release();
    this->refSoundResource.invalidate();
    this->SetState(Unloaded);
}

CBufferedSound* nDSound3::GetCSoundPtr() const
{
    nDSoundResource* rsrc = this->refSoundResource.get_unsafe();
    if (!rsrc)
    {
        return nullptr;
    }
    if (rsrc->GetStreaming())
    {
        return rsrc->GetStreamingSound();
    }
    return rsrc->GetStaticSound();
}

long nDSound3::ComputeAttenuation()
{
    const float master = this->refAudioServer->GetMasterVolume(this->GetCategory());
    return VolumeToAttenuation(Unit(master) * Unit(this->GetVolume()));
}

void nDSound3::Update3DProperties()
{
    if (!this->AreProps3DDirty())
    {
        return;
    }
    this->SetProps3DDirty(false);
    const matrix44& m = this->GetTransform();
    DS3DBUFFER& p = this->ds3DProps;
    p.dwSize = sizeof(p);
    p.vPosition = Vec(m.Translation());
    p.vVelocity = Vec(this->GetVelocity());
    p.dwInsideConeAngle = uint32_t(n_max(this->GetInsideConeAngle(), 0));
    p.dwOutsideConeAngle = uint32_t(n_max(this->GetOutsideConeAngle(), 0));
    p.vConeOrientation = Vec(m.ZAxis());
    p.lConeOutsideVolume = VolumeToAttenuation(this->GetConeOutsideVolume());
    p.flMinDistance = this->GetMinDist();
    p.flMaxDistance = this->GetMaxDist();
    p.dwMode = DS3DMODE_NORMAL;
}

void nDSound3::Start()
{
    nDSoundResource* rsrc = this->refSoundResource.get();
    CBufferedSound* sound = this->GetCSoundPtr();
    n_assert2(sound, "a loaded sound has its device sound");
    const long attenuation = this->ComputeAttenuation();
    this->Update3DProperties();

    if (rsrc->GetStreaming())
    {
        CStreamedSound* stream = rsrc->GetStreamingSound();
        stream->Restart();
        stream->FillBuffer(stream->GetBuffer(0), rsrc->GetLooping());
        this->bufferIndex = 0;
    }
    const uint32_t flags = (this->GetLooping() || rsrc->GetStreaming()) ? uint32_t(DSBPLAY_LOOPING) : 0u;
    uint32_t index = 0;
    HRESULT hr;
    if (this->GetAmbient())
    {
        hr = sound->Play(uint32_t(this->GetPriority()), flags, attenuation, -1, DSBPAN_CENTER, &index);
        if (FAILED(hr))
        {
            n_log_print("nDSoundServer3: failed to start 2D sound '%s'\n", this->GetFilename().Get());
        }
    }
    else
    {
        hr = sound->Play3D(&this->ds3DProps, uint32_t(this->GetPriority()),
                           flags | DSBPLAY_TERMINATEBY_DISTANCE | DSBPLAY_TERMINATEBY_PRIORITY, attenuation, 0, &index);
        if (FAILED(hr))
        {
            n_log_print("nDSoundServer3: failed to start 3D sound '%s'\n", this->GetFilename().Get());
        }
    }
    // a refused start leaves nothing playing for this sound
    this->bufferIndex = SUCCEEDED(hr) ? int(index) : -1;
}

void nDSound3::Stop()
{
    if (-1 == this->bufferIndex)
    {
        return;
    }
    CBufferedSound* sound = this->GetCSoundPtr();
    if (sound)
    {
        sound->Stop(uint32_t(this->bufferIndex));
    }
    this->bufferIndex = -1;
}

void nDSound3::Update()
{
    if (-1 == this->bufferIndex || !this->IsPlaying())
    {
        return;
    }
    // a streaming sound plays its only buffer, 0
    DirectSoundBuffer* buffer = this->GetCSoundPtr()->GetBuffer(uint32_t(this->bufferIndex));
    if (buffer)
    {
        buffer->SetVolume(this->ComputeAttenuation());
    }
}

bool nDSound3::IsPlaying()
{
    if (-1 == this->bufferIndex)
    {
        return false;
    }
    CBufferedSound* sound = this->GetCSoundPtr();
    if (!sound)
    {
        return false;
    }
    nDSoundResource* rsrc = this->refSoundResource.get();
    if (rsrc->GetStreaming())
    {
        return rsrc->GetStreamingSound()->IsSoundPlaying();
    }
    return sound->IsBufferPlaying(uint32_t(this->bufferIndex));
}

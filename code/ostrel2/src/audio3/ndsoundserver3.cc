//------------------------------------------------------------------------------
//  nDSoundServer3
//------------------------------------------------------------------------------
#include "audio3/ndsoundserver3.h"
#include "audio3/csoundmanager.h"
#include "audio3/cstreamedsound.h"
#include "audio3/ndsound3.h"
#include "audio3/ndsoundresource.h"
#include "audio3/nlistener3.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "resource/nresourceserver.h"

#include <cstring>

using namespace platform;

N_IMPLEMENT_CLASS(nDSoundServer3, "naudioserver3")
N_IMPLEMENT_SINGLETON(nDSoundServer3)

const double nDSoundServer3::StreamUpdateInterval = 0.02;

namespace
{
DSVECTOR Row(const vector3& v)
{
    return {v.x, v.y, v.z};
}

/// the window handle the window handler publishes, 0 without a window
intptr_t WindowHandle()
{
    nRoot* obj = nKernelServer::Instance()->Lookup("/sys/env/hwnd");
    if (obj && obj->IsA("nenv"))
    {
        nEnv* env = static_cast<nEnv*>(obj);
        if (nArg::Int == env->GetType())
        {
            return intptr_t(env->GetI());
        }
    }
    return 0;
}
}

nDSoundServer3::nDSoundServer3() :
    soundManager(nullptr),
    dsListener(nullptr),
    lastStreamUpdateCheck(0.0),
    noSoundDevice(false)
{
    N_SINGLETON_CONSTRUCT(nDSoundServer3);
    memset(&this->dsListenerProps, 0, sizeof(this->dsListenerProps));
}

nDSoundServer3::~nDSoundServer3()
{
    if (this->isOpen)
    {
        this->Close();
    }
    n_assert2(0 == this->soundManager, "the sound manager goes when the server closes");
    n_assert2(0 == this->dsListener, "the listener goes when the server closes");
    N_SINGLETON_DESTRUCT(nDSoundServer3);
}

bool nDSoundServer3::Open()
{
    n_assert2(!this->isOpen, "the audio server is opened once");
    n_assert2(0 == this->soundManager, "no sound manager before Open()");
    n_assert2(0 == this->dsListener, "no listener before Open()");

    const intptr_t hwnd = WindowHandle();
    this->soundManager = new CSoundManager;
    n_assert2(this->soundManager, "the sound manager is made");
    const HRESULT hr = this->soundManager->Initialize(hwnd, DSSCL_PRIORITY);
    if (FAILED(hr))
    {
        n_log_print("nDSoundServer3: no sound device (%s), the game plays without sound\n", DSResultString(hr));
        this->noSoundDevice = true;
        this->isOpen = true;
        return false;
    }
    this->noSoundDevice = false;
    HRESULT r = this->soundManager->SetPrimaryBufferFormat(2, 22050, 16);
    n_assert2(SUCCEEDED(r), "the device plays 22050 Hz stereo 16-bit");
    r = this->soundManager->Get3DListenerInterface(&this->dsListener);
    n_assert2(SUCCEEDED(r), "the device has a 3D listener");
    memset(&this->dsListenerProps, 0, sizeof(this->dsListenerProps));
    this->dsListenerProps.dwSize = sizeof(this->dsListenerProps);
    return nAudioServer3::Open();
}

void nDSoundServer3::Close()
{
    n_assert2(this->isOpen, "only an open audio server closes");
    nResourceServer* rs = this->refResourceServer.isvalid();
    if (rs)
    {
        rs->UnloadResources(nResource::SoundResource | nResource::SoundInstance);
    }
    if (this->dsListener)
    {
        this->dsListener->Release();
        this->dsListener = nullptr;
    }
    delete this->soundManager;
    this->soundManager = nullptr;
    nAudioServer3::Close();
}

bool nDSoundServer3::BeginScene(double t)
{
    if (this->noSoundDevice)
    {
        return true;
    }
    return nAudioServer3::BeginScene(t);
}

void nDSoundServer3::UpdateListener(const nListener3& l)
{
    if (this->noSoundDevice)
    {
        return;
    }
    nAudioServer3::UpdateListener(l);
    n_assert2(this->dsListener, "an open server has its listener");
    const matrix44& m = l.GetTransform();
    DS3DLISTENER& p = this->dsListenerProps;
    p.dwSize = sizeof(p);
    p.vPosition = Row(m.Translation());
    p.vVelocity = Row(l.GetVelocity());
    p.vOrientFront = Row(m.ZAxis());
    p.vOrientTop = Row(m.YAxis());
    p.flDistanceFactor = 1.0f;
    p.flRolloffFactor = l.GetRollOffFactor();
    p.flDopplerFactor = l.GetDopplerFactor();
    const HRESULT hr = this->dsListener->SetAllParameters(&p, DS3D_IMMEDIATE);
    n_assert2(SUCCEEDED(hr), "the listener takes its parameters");
}

void nDSoundServer3::StartSound(nSound3* sound)
{
    if (this->noSoundDevice)
    {
        return;
    }
    n_assert2(sound, "a sound to start");
    nAudioServer3::StartSound(sound);
    sound->Start();
}

void nDSoundServer3::UpdateSound(nSound3* sound)
{
    if (this->noSoundDevice)
    {
        return;
    }
    n_assert2(sound, "a sound to update");
    nAudioServer3::UpdateSound(sound);
    sound->Update();
}

void nDSoundServer3::StopSound(nSound3* sound)
{
    if (this->noSoundDevice)
    {
        return;
    }
    n_assert2(sound, "a sound to stop");
    nAudioServer3::StopSound(sound);
    sound->Stop();
}

void nDSoundServer3::UpdateStreams()
{
    const double now = nTimeServer::Instance()->GetTime();
    if (now < this->lastStreamUpdateCheck)
    {
        n_log_print("nDSoundServer3: the time went back from %.3f s to %.3f s, streams are refilled now\n",
                    this->lastStreamUpdateCheck, now);
    }
    else if (now - this->lastStreamUpdateCheck <= StreamUpdateInterval)
    {
        return;
    }
    this->lastStreamUpdateCheck = now;

    nResourceServer* rs = this->refResourceServer.isvalid();
    nRoot* pool = rs ? rs->GetResourcePool(nResource::SoundResource) : nullptr;
    if (!pool)
    {
        return;
    }
    for (nRoot* obj = pool->GetHead(); obj; obj = obj->GetSucc())
    {
        if (!obj->IsA("ndsoundresource"))
        {
            continue;
        }
        nDSoundResource* rsrc = static_cast<nDSoundResource*>(obj);
        CStreamedSound* stream = rsrc->GetStreamingSound();
        if (rsrc->IsLoaded() && stream && stream->IsSoundPlaying() && stream->IsRefillDue())
        {
            stream->Refill(rsrc->GetLooping());
        }
    }
}

void nDSoundServer3::UpdateVolumes()
{
    nRoot* pool = this->GetSoundPool();
    for (int category = 0; category < NumCategorys; category++)
    {
        if (!this->IsMasterVolumeChanged(category))
        {
            continue;
        }
        this->ClearMasterVolumeChanged(category);
        for (nRoot* obj = pool ? pool->GetHead() : nullptr; obj; obj = obj->GetSucc())
        {
            nSound3* sound = static_cast<nSound3*>(obj);
            if (sound->GetCategory() == category && sound->IsPlaying())
            {
                sound->Update();
            }
        }
    }
}

void nDSoundServer3::EndScene()
{
    if (this->noSoundDevice)
    {
        return;
    }
    this->UpdateStreams();
    this->UpdateVolumes();
    nAudioServer3::EndScene();
}

nSoundResource* nDSoundServer3::NewSoundResource(const nString& name)
{
    return static_cast<nSoundResource*>(
        this->refResourceServer->NewResource("ndsoundresource", name, nResource::SoundResource));
}

nSound3* nDSoundServer3::NewSound()
{
    return static_cast<nSound3*>(this->refResourceServer->NewResource("ndsound3", "", nResource::SoundInstance));
}

CSoundManager* nDSoundServer3::GetSoundManager()
{
    n_assert2(this->isOpen, "the sound manager belongs to an open server");
    return this->soundManager;
}

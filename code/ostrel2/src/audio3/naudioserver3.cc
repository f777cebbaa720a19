//------------------------------------------------------------------------------
//  nAudioServer3
//------------------------------------------------------------------------------
#include "audio3/naudioserver3.h"
#include "audio3/nsound3.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceserver.h"

N_IMPLEMENT_CLASS_CMDS(nAudioServer3, "nroot")
N_IMPLEMENT_SINGLETON(nAudioServer3)

namespace
{
// The order matches the Category values, so index i names category i for both StringToCategory and
// CategoryToString.
const char* const CategoryNames[nAudioServer3::NumCategorys] = {"effect", "music", "speech", "ambient"};
}

nAudioServer3::nAudioServer3() :
    refResourceServer("/sys/servers/resource"),
    isOpen(false),
    inBeginScene(false),
    time(0.0),
    isMuted(false),
    queuedSounds(0, 4)
{
    // Every category starts at full volume and is flagged as changed, so the first
    // IsMasterVolumeChanged check for each category reports it.
    N_SINGLETON_CONSTRUCT(nAudioServer3);
    for (int i = 0; i < NumCategorys; i++)
    {
        this->masterVolume[i] = 1.0f;
        this->masterVolumeChanged[i] = true;
        this->savedVolume[i] = 1.0f;
    }
}

nAudioServer3::~nAudioServer3()
{
    N_SINGLETON_DESTRUCT(nAudioServer3);
}

bool nAudioServer3::Open()
{
    n_assert2(!this->isOpen, "the audio server is opened once");
    this->isOpen = true;
    return true;
}

void nAudioServer3::Close()
{
    n_assert2(this->isOpen, "only an open audio server closes");
    this->queuedSounds.Clear();
    this->isOpen = false;
}

// Returns null when the resource server reference is not valid, and callers then do nothing.
nRoot* nAudioServer3::GetSoundPool()
{
    nResourceServer* server = this->refResourceServer.isvalid();
    return server ? server->GetResourcePool(nResource::SoundInstance) : nullptr;
}

// Drops every queued start and stops each sound in the pool that is playing.
void nAudioServer3::Reset()
{
    this->queuedSounds.Clear();
    nRoot* pool = this->GetSoundPool();
    if (!pool)
    {
        return;
    }
    for (nRoot* obj = pool->GetHead(); obj; obj = obj->GetSucc())
    {
        nSound3* sound = static_cast<nSound3*>(obj);
        if (sound->IsPlaying())
        {
            sound->Stop();
        }
    }
}

bool nAudioServer3::BeginScene(double t)
{
    n_assert2(this->isOpen, "the audio frame needs an open server");
    n_assert2(!this->inBeginScene, "BeginScene() was called twice without EndScene()");
    this->time = t;
    this->inBeginScene = true;
    // Starts the queued sounds in the order they were queued, now that the frame is open.
    for (int i = 0; i < this->queuedSounds.Size(); i++)
    {
        // released while it waited: nothing to start
        if (this->queuedSounds[i].isvalid())
        {
            this->StartSound(this->queuedSounds[i].get());
        }
    }
    this->queuedSounds.Clear();
    return true;
}

bool nAudioServer3::IsInBeginScene() const
{
    return this->inBeginScene;
}

void nAudioServer3::UpdateListener(const nListener3& /*listener*/)
{
    n_assert2(this->inBeginScene, "the listener is updated inside the audio frame");
}

void nAudioServer3::StartSound(nSound3* s)
{
    n_assert2(s, "a sound to start");
    n_assert2(this->inBeginScene, "sounds start inside the audio frame");
}

// Inside the frame, the sound starts at once. Outside it, the sound is queued until the next
// BeginScene, and a sound already in the queue is not added twice.
void nAudioServer3::QueueSound(nSound3* s)
{
    n_assert2(s, "a sound to start");
    if (this->inBeginScene)
    {
        this->StartSound(s);
        return;
    }
    for (int i = 0; i < this->queuedSounds.Size(); i++)
    {
        if (this->queuedSounds[i].get_unsafe() == s)
        {
            return;
        }
    }
    this->queuedSounds.Append(nRef<nSound3>(s));
}

void nAudioServer3::UpdateSound(nSound3* s)
{
    n_assert2(s, "a sound to update");
    n_assert2(this->inBeginScene, "sounds are updated inside the audio frame");
}

void nAudioServer3::StopSound(nSound3* s)
{
    n_assert2(s, "a sound to stop");
    n_assert2(this->inBeginScene, "sounds stop inside the audio frame");
}

void nAudioServer3::EndScene()
{
    n_assert2(this->isOpen, "the audio frame needs an open server");
    n_assert2(this->inBeginScene, "EndScene() without BeginScene()");
    this->inBeginScene = false;
}

void nAudioServer3::UpdateAllSounds()
{
    nRoot* pool = this->GetSoundPool();
    if (!pool)
    {
        return;
    }
    for (nRoot* obj = pool->GetHead(); obj; obj = obj->GetSucc())
    {
        nSound3* sound = static_cast<nSound3*>(obj);
        if (sound->IsPlaying())
        {
            sound->Update();
        }
    }
}

nSound3* nAudioServer3::NewSound()
{
    return nullptr;
}

nSoundResource* nAudioServer3::NewSoundResource(const nString& /*name*/)
{
    return nullptr;
}

// Clamps to 0..1: 1.5 becomes 1, -0.2 becomes 0, and NaN becomes 0 because it fails the first
// test. The changed flag is set even when the value is the same.
void nAudioServer3::SetMasterVolume(int category, float volume)
{
    n_assert2(category >= 0 && category < NumCategorys, "one of the four sound categories");
    // the device attenuation is only defined for 0..1 (a bad option value
    // or NaN would otherwise reach it)
    this->masterVolume[category] = (volume > 0.0f) ? (volume < 1.0f ? volume : 1.0f) : 0.0f;
    this->masterVolumeChanged[category] = true;
}

float nAudioServer3::GetMasterVolume(int category) const
{
    n_assert2(category >= 0 && category < NumCategorys, "one of the four sound categories");
    return this->masterVolume[category];
}

bool nAudioServer3::IsMasterVolumeChanged(int category) const
{
    n_assert2(category >= 0 && category < NumCategorys, "one of the four sound categories");
    return this->masterVolumeChanged[category];
}

void nAudioServer3::ClearMasterVolumeChanged(int category)
{
    n_assert2(category >= 0 && category < NumCategorys, "one of the four sound categories");
    this->masterVolumeChanged[category] = false;
}

// Saves the current volumes and then sets each one to zero. The assertions pair each Mute with one
// Unmute, so the saved values are never overwritten by zeros.
void nAudioServer3::Mute()
{
    n_assert2(!this->isMuted, "Mute() twice would lose the saved volumes");
    for (int i = 0; i < NumCategorys; i++)
    {
        this->savedVolume[i] = this->masterVolume[i];
        this->SetMasterVolume(i, 0.0f);
    }
    this->isMuted = true;
}

void nAudioServer3::Unmute()
{
    n_assert2(this->isMuted, "Unmute() without Mute()");
    for (int i = 0; i < NumCategorys; i++)
    {
        this->SetMasterVolume(i, this->savedVolume[i]);
    }
    this->isMuted = false;
}

// The match is exact: "music" gives category 1, and any name not in the list is a fatal error.
nAudioServer3::Category nAudioServer3::StringToCategory(const nString& str)
{
    for (int i = 0; i < NumCategorys; i++)
    {
        if (str == CategoryNames[i])
        {
            return Category(i);
        }
    }
    n_fatal_error("nAudioServer3: Invalid category string '%s'.\n", str.Get());
}

const char* nAudioServer3::CategoryToString(Category category)
{
    n_assert2(category >= 0 && category < NumCategorys, "one of the four sound categories");
    return CategoryNames[category];
}

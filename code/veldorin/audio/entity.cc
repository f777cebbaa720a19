//------------------------------------------------------------------------------
//  audio/entity.cc
//------------------------------------------------------------------------------
#include "audio/entity.h"
#include "audio/server.h"
#include "audio3/naudioserver3.h"
#include "audio3/nsound3.h"

VL_IMPLEMENT_FACTORY(Audio::Entity, Foundation::RefCounted)

namespace Audio
{
Entity::Entity() :
    active(false),
    sound(0),
    volume(0.0f),
    started(false)
{
}

Entity::~Entity()
{
    // A destroyed entity still holding its engine sound gets it stopped, unloaded and released
    // here, even when its owner never removed it from the server.
    if (this->active)
    {
        this->OnDeactivate();
    }
}

void Entity::OnActivate()
{
    // The entity must be inactive, hold no sound and have a resource name set before the server
    // attaches it.
    n_assert(!this->active);
    n_assert(0 == this->sound);
    n_assert(!this->resourceName.IsEmpty());
    // CreateSound returns a fresh, unloaded copy of the resource's first recording, or null when
    // there is no bank or no such resource; null leaves the entity silent.
    this->sound = Server::Instance()->CreateSound(this->resourceName);
    if (this->sound)
    {
        // The copy is loaded only if the engine does not already report it valid, and a failed
        // load asserts.
        if (nResource::Valid != this->sound->GetState())
        {
            const bool success = this->sound->Load();
            n_assert(success);
        }
        // The entity's volume starts as the sound's, which CreateSound set to the resource's
        // volume.
        this->volume = this->sound->GetVolume();
    }
    else
    {
        this->volume = 0.0f;
    }
    this->active = true;
}

void Entity::OnDeactivate()
{
    n_assert(this->active);
    if (this->sound)
    {
        // The started flag covers a sound queued this frame that the engine may not yet report as
        // playing.
        if (this->started || this->sound->IsPlaying())
        {
            Server::StopEngineSound(this->sound);
        }
        this->sound->Unload();
        this->sound->Release();
        this->sound = 0;
    }
    this->started = false;
    this->active = false;
}

void Entity::Start()
{
    if (this->sound)
    {
        this->sound->SetVolume(this->volume);
        // between frames (a level load) the sound starts with the next one
        nAudioServer3::Instance()->QueueSound(this->sound);
        // Marks the sound as queued, so OnFrame pushes its volume and Stop or OnDeactivate stop
        // it, even before IsPlaying turns true.
        this->started = true;
    }
}

void Entity::Stop()
{
    if (this->sound)
    {
        Server::StopEngineSound(this->sound);
    }
}

void Entity::OnFrame()
{
    if (this->sound && (this->started || this->sound->IsPlaying()))
    {
        this->sound->SetVolume(this->volume);
        nAudioServer3::Instance()->UpdateSound(this->sound);
    }
    // The flag lasts one frame; after it, only the engine's IsPlaying decides whether the sound
    // gets updates.
    this->started = false;
}

bool Entity::IsPlaying() const
{
    return this->sound && this->sound->IsPlaying();
}
}

#ifndef AUDIO_ENTITY_H
#define AUDIO_ENTITY_H
//------------------------------------------------------------------------------
//  Audio::Entity
//
//  A sound that game code owns and controls over time (a ship's engine hum,
//  a stage's music): named after a wave bank resource, attached to the
//  audio server, started and stopped by its owner and updated by the server
//  every frame. While attached it plays its own engine sound, a copy of the
//  resource's first recording, so two entities of one resource play
//  independently. A name the bank lacks leaves the entity silent.
//
//  IsActive tells whether the entity is attached: an owner that reuses one
//  entity for a new track removes it whenever it is attached, playing or
//  finished, before attaching it again.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "util/nstring.h"

class nSound3;

namespace Audio
{
class Entity : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Entity)
public:
    Entity();
    /// deactivates an active entity
    virtual ~Entity();

    /// the wave bank resource; set before attaching
    void SetResourceName(const nString& name) { this->resourceName = name; }
    const nString& GetResourceName() const { return this->resourceName; }

    /// called by Audio::Server::AttachEntity
    virtual void OnActivate();
    /// called by Audio::Server::RemoveEntity
    virtual void OnDeactivate();
    bool IsActive() const { return this->active; }

    /// nothing without sound
    void Start();
    void Stop();
    /// called by Audio::Server::OnFrame while attached
    void OnFrame();

    /// null while inactive or when the bank has no such resource
    nSound3* GetSound() const { return this->sound; }
    void SetVolume(float v) { this->volume = v; }
    float GetVolume() const { return this->volume; }
    bool IsStarted() const { return this->started; }
    /// the engine's word; false without sound
    bool IsPlaying() const;

private:
    bool active;
    nString resourceName;
    nSound3* sound;
    float volume;
    bool started;
};
}
#endif

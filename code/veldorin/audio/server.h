#ifndef AUDIO_SERVER_H
#define AUDIO_SERVER_H
//------------------------------------------------------------------------------
//  Audio::Server
//
//  The framework's audio layer over the engine audio server: it opens the
//  engine server, sets the assign "audio", holds the wave bank of the
//  sound table, plays one-shot sound effects by name at a position (also
//  through Message::PlaySound), keeps the current listener and the attached
//  audio entities, and brackets every frame with the engine's audio begin
//  (BeginScene) and end (OnFrame).
//
//  Sounds started between frames (a level load starting its music) start
//  with the next audio frame; sounds stopped between frames stop at once.
//
//  The operations a frame or an open/close test watches are virtual as a
//  test seam: the recording doubles of tests/support/veldorin/recorders.h
//  note them.
//------------------------------------------------------------------------------
#include "audio/entity.h"
#include "audio/listener.h"
#include "audio/soundfxhandler.h"
#include "audio/wavebank.h"
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "kernel/nsingleton.h"
#include "mathlib/vector.h"
#include "util/narray.h"
#include "util/nstring.h"

class nSound3;

namespace Audio
{
class Server : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Server)
    N_DECLARE_SINGLETON(Server)
public:
    Server();
    virtual ~Server();

    /// opens the engine audio server; its failure is fatal
    virtual bool Open();
    /// removes the entities and closes the wave bank, then the engine server
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    /// reads the sound table; a bank must not be open yet
    virtual bool OpenWaveBank(const nString& fileName);
    void CloseWaveBank();
    /// null until OpenWaveBank
    WaveBank* GetWaveBank() const { return this->waveBank.isvalid() ? this->waveBank.get() : 0; }

    /// seconds; the system time source sets it every frame
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }

    /// the camera properties write the camera's transform into it
    void SetListener(Listener* listener) { this->curListener = listener; }
    /// null after Close
    Listener* GetListener() const { return this->curListener.isvalid() ? this->curListener.get() : 0; }
    Listener* GetDefaultListener() const { return this->defaultListener.get(); }
    SoundFxHandler* GetSoundFxHandler() const { return this->soundFxHandler.get(); }

    /// plays one recording of the named resource at the position; a name
    /// the bank lacks, or no bank, plays nothing
    void PlaySoundEffect(const nString& fxName, const vector3& position, const vector3& velocity, float volume);
    /// a fresh, unloaded engine sound with the first recording's file and
    /// attributes and the resource's volume; null without bank or resource
    nSound3* CreateSound(const nString& resourceName);

    /// activates the entity and keeps it
    void AttachEntity(Entity* e);
    /// deactivates the entity and lets it go
    void RemoveEntity(Entity* e);
    int GetNumEntities() const { return this->entities.Size(); }
    Entity* GetEntityAt(int index) const { return this->entities[index].get(); }

    /// begins the frame's audio scene at the stored time
    virtual void BeginScene();
    /// sound messages, audio entities and listener, then the engine's end
    /// of the audio frame
    virtual void OnFrame();

    /// stops the engine sound now: inside the audio frame through the
    /// engine server, between frames on the sound itself
    static void StopEngineSound(nSound3* sound);

private:
    bool isOpen;
    double time;
    Ptr<WaveBank> waveBank;
    Ptr<Listener> defaultListener;
    Ptr<Listener> curListener;
    Ptr<SoundFxHandler> soundFxHandler;
    nArray<Ptr<Entity>> entities;
};
}
#endif

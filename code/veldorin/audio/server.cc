//------------------------------------------------------------------------------
//  audio/server.cc
//------------------------------------------------------------------------------
#include "audio/server.h"
#include "audio3/naudioserver3.h"
#include "audio3/nsound3.h"
#include "file/nfileserver2.h"
#include "message/server.h"

VL_IMPLEMENT_FACTORY(Audio::Server, Foundation::RefCounted)

namespace Audio
{
VL_IMPLEMENT_SINGLETON(Audio::Server)

Server::Server() :
    isOpen(false),
    time(0.0),
    entities(0, 16)
{
    // The singleton is registered before the default listener and sound effect handler are
    // created.
    N_SINGLETON_CONSTRUCT(Audio::Server);
    // Both objects exist from construction on, so Open can install the listener and register the
    // port without creating anything.
    this->defaultListener = Listener::Create();
    this->soundFxHandler = SoundFxHandler::Create();
}

Server::~Server()
{
    n_assert(!this->isOpen);
    n_assert(this->waveBank == 0);
    N_SINGLETON_DESTRUCT(Audio::Server);
}

bool Server::Open()
{
    n_assert(!this->isOpen);
    nFileServer2* fileServer = nFileServer2::Instance();
    // Recordings are reached through the assign "audio", which points at proj:export/audio.
    fileServer->SetAssign("audio", fileServer->ManglePath("proj:export/audio"));
    if (!nAudioServer3::Instance()->Open())
    {
        // A failed engine open ends the program, so Open only ever returns true.
        n_fatal_error("Audio::Server::Open(): failed to open Ostrel2 audio server!");
    }
    // Open always starts with the default listener, replacing any listener set before it.
    this->SetListener(this->defaultListener);
    // From here on, PlaySound broadcasts reach the handler; Close unregisters it before anything
    // else.
    Message::Server::Instance()->RegisterPort(this->soundFxHandler);
    this->isOpen = true;
    return true;
}

void Server::Close()
{
    n_assert(this->isOpen);
    Message::Server::Instance()->UnregisterPort(this->soundFxHandler);
    // Runs backwards because RemoveEntity erases the entry; removing from the end keeps the
    // remaining indices valid.
    for (int i = this->entities.Size() - 1; i >= 0; i--)
    {
        this->RemoveEntity(this->entities[i]);
    }
    if (this->waveBank.isvalid())
    {
        this->CloseWaveBank();
    }
    // Only the current listener is cleared; the default one survives for a later Open.
    this->curListener = 0;
    this->isOpen = false;
    // The engine server closes last, after every entity's sound and the bank have been let go.
    nAudioServer3::Instance()->Close();
}

bool Server::OpenWaveBank(const nString& fileName)
{
    // Only one bank may be open; closing it first is required before opening another.
    n_assert(!this->waveBank.isvalid());
    this->waveBank = WaveBank::Create();
    this->waveBank->SetFilename(fileName);
    // A failed WaveBank::Open ends the program, so this returns true whenever it returns.
    return this->waveBank->Open();
}

void Server::CloseWaveBank()
{
    n_assert(this->waveBank.isvalid());
    this->waveBank->Close();
    this->waveBank = 0;
}

void Server::PlaySoundEffect(const nString& fxName, const vector3& position, const vector3& velocity, float volume)
{
    n_assert(fxName.IsValid());
    if (!this->waveBank.isvalid())
    {
        return;
    }
    WaveResource* resource = this->waveBank->FindResource(fxName);
    if (!resource)
    {
        return;
    }
    // The chosen recording is the loaded sound shared by every play of the resource, so its
    // transform, velocity and volume are overwritten on each play.
    nSound3* sound = resource->GetRandomSound();
    n_assert(sound);
    matrix44 transform;
    transform.SetTranslation(position);
    sound->SetTransform(transform);
    sound->SetVelocity(velocity);
    // The message's volume scales the resource's volume: 0.5 with a resource at 0.8 plays at 0.4.
    sound->SetVolume(volume * resource->GetVolume());
    // The dirty flags make the engine take the new 3D properties and volume when it handles the
    // queued sound.
    sound->SetProps3DDirty(true);
    sound->SetVolumeDirty(true);
    nAudioServer3::Instance()->QueueSound(sound);
}

nSound3* Server::CreateSound(const nString& resourceName)
{
    if (!this->waveBank.isvalid())
    {
        return 0;
    }
    WaveResource* resource = this->waveBank->FindResource(resourceName);
    if (!resource)
    {
        return 0;
    }
    // Only the first recording is copied; the extra recordings serve random sound effects alone.
    nSound3* orig = resource->GetSoundAt(0);
    n_assert(orig);
    nSound3* sound = nAudioServer3::Instance()->NewSound();
    n_assert2(sound, "the engine audio server makes sound objects");
    sound->SetFilename(orig->GetFilename());
    sound->CopySoundAttrs(orig);
    sound->SetVolume(resource->GetVolume());
    sound->SetVolumeDirty(true);
    // The caller owns the new sound; Audio::Entity loads it on activation and unloads and releases
    // it on deactivation.
    return sound;
}

void Server::AttachEntity(Entity* e)
{
    n_assert(e);
    // Activation comes before the append, so attaching an already active entity fails OnActivate's
    // assertion before a second entry is added.
    e->OnActivate();
    this->entities.Append(e);
}

void Server::RemoveEntity(Entity* e)
{
    n_assert(e);
    // the array may hold the last reference
    Ptr<Entity> keep(e);
    // an entity that was never attached, or was removed already, is
    // inactive: its deactivation refuses it before the search does
    e->OnDeactivate();
    const int index = this->entities.FindIndex(e);
    const bool iter = (-1 != index);
    // Getting here means the entity was active, so it must also be in the array.
    n_assert(iter);
    this->entities.Erase(index);
}

void Server::BeginScene()
{
    // The time is whatever SetTime stored last, in seconds.
    nAudioServer3::Instance()->BeginScene(this->time);
}

void Server::OnFrame()
{
    // Queued sound messages play first, inside the scene BeginScene opened.
    this->soundFxHandler->HandlePendingMessages();
    // The count is taken once, so an entity attached during an update waits until the next frame.
    const int numEntities = this->entities.Size();
    // an entity removed by another's update shortens the array
    for (int i = 0; (i < numEntities) && (i < this->entities.Size()); i++)
    {
        this->entities[i]->OnFrame();
    }
    nAudioServer3* audioServer = nAudioServer3::Instance();
    // After Close the current listener is null and the listener update is skipped.
    if (this->curListener.isvalid())
    {
        audioServer->UpdateListener(this->curListener->GetListener());
    }
    audioServer->EndScene();
}

void Server::StopEngineSound(nSound3* sound)
{
    nAudioServer3* audioServer = nAudioServer3::Instance();
    // Inside the audio frame the stop goes through the engine server; between frames it acts on
    // the sound directly, so it takes effect at once either way.
    if (audioServer->IsInBeginScene())
    {
        audioServer->StopSound(sound);
    }
    else
    {
        sound->Stop();
    }
}
}

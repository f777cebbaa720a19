#ifndef N_AUDIOSERVER3_H
#define N_AUDIOSERVER3_H
//------------------------------------------------------------------------------
//  nAudioServer3: the abstract audio server at /sys/servers/audio. A device
//  server derives from it and plays the sounds; this base keeps the frame
//  bracket (BeginScene/EndScene, with the sound calls only inside it), the
//  master volume of each sound category and the mute state.
//
//  Every category's volume starts at 1.0 and marked changed, so a device
//  server applies all four volumes at its first EndScene(). Mute() remembers
//  the four volumes and sets them to 0; Unmute() restores them. Both go
//  through SetMasterVolume(), so every category ends up marked changed.
//
//  The sound instances live in the resource server's SoundInstance pool;
//  Reset() and UpdateAllSounds() walk that pool.
//
//  Code that runs between frames (a GUI click handled before the audio
//  frame) starts its sounds with QueueSound(): they start at the next
//  BeginScene().
//------------------------------------------------------------------------------
#include "kernel/nautoref.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "util/narray.h"
#include "util/nstring.h"

class nListener3;
class nResourceServer;
class nSound3;
class nSoundResource;

class nAudioServer3 : public nRoot
{
    N_DECLARE_SINGLETON(nAudioServer3)

public:
    enum Category
    {
        Effect = 0,
        Music = 1,
        Speech = 2,
        Ambient = 3,

        NumCategorys = 4,
    };

    nAudioServer3();

    virtual bool Open();
    virtual void Close();
    /// stops every playing sound instance
    virtual void Reset();
    /// opens the audio frame at the given time (seconds)
    virtual bool BeginScene(double time);
    virtual bool IsInBeginScene() const;
    virtual void UpdateListener(const nListener3& listener);
    virtual void StartSound(nSound3* s);
    virtual void UpdateSound(nSound3* s);
    virtual void StopSound(nSound3* s);
    virtual void EndScene();
    /// Update() on every playing sound instance
    virtual void UpdateAllSounds();
    /// a new sound instance; null in the base
    virtual nSound3* NewSound();
    /// the shared sound resource of that name; null in the base
    virtual nSoundResource* NewSoundResource(const nString& name);

    /// starts the sound now inside the audio frame, else at the next
    /// BeginScene(); a sound already waiting waits once
    void QueueSound(nSound3* s);

    bool IsOpen() const { return this->isOpen; }
    /// the time handed to the current or last BeginScene()
    double GetTime() const { return this->time; }

    /// held to 0..1
    void SetMasterVolume(int category, float volume);
    float GetMasterVolume(int category) const;
    /// set by SetMasterVolume(), cleared by the device server once it has
    /// applied the volume
    bool IsMasterVolumeChanged(int category) const;
    void Mute();
    void Unmute();
    bool IsMuted() const { return this->isMuted; }

    /// "effect", "music", "speech" or "ambient"; anything else is fatal
    static Category StringToCategory(const nString& str);
    static const char* CategoryToString(Category category);

protected:
    ~nAudioServer3() override;

    void ClearMasterVolumeChanged(int category);
    /// the resource server's SoundInstance pool, or null
    nRoot* GetSoundPool();

    nAutoRef<nResourceServer> refResourceServer;
    bool isOpen;
    bool inBeginScene;
    double time;

private:
    float masterVolume[NumCategorys];
    bool masterVolumeChanged[NumCategorys];
    float savedVolume[NumCategorys];
    bool isMuted;
    /// sounds queued between frames, started at the next BeginScene()
    nArray<nRef<nSound3>> queuedSounds;
};

#endif

#ifndef N_DSOUNDSERVER3_H
#define N_DSOUNDSERVER3_H
//------------------------------------------------------------------------------
//  nDSoundServer3: the audio server at /sys/servers/audio on the sound
//  device. It opens the device through its sound manager (22050 Hz stereo
//  16-bit output, one 3D listener), refills the streaming sounds at most
//  every 0.02 s and hands master-volume changes to the playing sounds of
//  the changed category, both at EndScene().
//
//  When the device does not open, the server is open but silent: Open()
//  reports false, the frame calls do nothing, and loading a sound ends the
//  program with the sound resource's messages.
//------------------------------------------------------------------------------
#include "audio3/naudioserver3.h"
#include "kernel/nsingleton.h"
#include "platform/sound/dsound.h"

class CSoundManager;

class nDSoundServer3 : public nAudioServer3
{
    N_DECLARE_SINGLETON(nDSoundServer3)

public:
    nDSoundServer3();

    bool Open() override;
    void Close() override;
    bool BeginScene(double time) override;
    void UpdateListener(const nListener3& listener) override;
    void StartSound(nSound3* sound) override;
    void UpdateSound(nSound3* sound) override;
    void StopSound(nSound3* sound) override;
    void EndScene() override;
    nSound3* NewSound() override;
    nSoundResource* NewSoundResource(const nString& name) override;

    CSoundManager* GetSoundManager();
    /// the device did not open: nothing plays
    bool IsSilent() const { return this->noSoundDevice; }

    /// streams are refilled at most this often (seconds)
    static const double StreamUpdateInterval;

protected:
    ~nDSoundServer3() override;

private:
    /// the next block of every playing stream that is due for one
    void UpdateStreams();
    /// playing sounds of every category whose master volume changed
    void UpdateVolumes();

    CSoundManager* soundManager;
    platform::DirectSound3DListener* dsListener;
    platform::DS3DLISTENER dsListenerProps;
    double lastStreamUpdateCheck;
    bool noSoundDevice;
};

#endif

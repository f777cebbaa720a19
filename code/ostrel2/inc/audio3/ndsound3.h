#ifndef N_DSOUND3_H
#define N_DSOUND3_H
//------------------------------------------------------------------------------
//  nDSound3: one playing instance of a sound file on the sound device. It
//  shares the file's nDSoundResource with every instance of the same file
//  (the first instance to load decides tracks, ambient, streaming and
//  looping for all) and plays one of its buffers with its own volume,
//  category and 3D parameters.
//
//  Volume: v = the category's master volume x the sound's volume, both held
//  to 0..1; the device attenuation is (v x 0.6 + 0.4) x 10000 - 10000
//  millibels for v > 0, else -10000 (silence).
//
//  The 3D parameters are taken at Start(); Update() only re-applies the
//  volume.
//------------------------------------------------------------------------------
#include "audio3/nsound3.h"
#include "kernel/nautoref.h"
#include "kernel/nref.h"
#include "platform/sound/dsound.h"

class CBufferedSound;
class nDSoundResource;
class nDSoundServer3;

class nDSound3 : public nSound3
{
public:
    nDSound3();

    void Start() override;
    void Stop() override;
    void Update() override;
    bool IsPlaying() override;

    /// the device attenuation in millibels of a 0..1 volume
    static long VolumeToAttenuation(float volume);

    /// the shared resource while loaded
    nDSoundResource* GetSoundResource() const { return this->refSoundResource.get_unsafe(); }
    /// the buffer playing this sound, -1 for none
    int GetBufferIndex() const { return this->bufferIndex; }

protected:
    ~nDSound3() override;

    bool LoadResource() override;
    void UnloadResource() override;

private:
    /// the resource's streaming or static sound, null when it has none
    CBufferedSound* GetCSoundPtr() const;
    /// the attenuation of the category's master volume and this volume
    long ComputeAttenuation();
    /// the 3D block from the attributes, when they changed
    void Update3DProperties();

    nAutoRef<nDSoundServer3> refAudioServer;
    nRef<nDSoundResource> refSoundResource;
    int bufferIndex;
    platform::DS3DBUFFER ds3DProps;
};

#endif

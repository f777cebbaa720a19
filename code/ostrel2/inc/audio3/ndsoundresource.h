#ifndef N_DSOUNDRESOURCE_H
#define N_DSOUNDRESOURCE_H
//------------------------------------------------------------------------------
//  nDSoundResource: the device buffers of one sound file, shared by every
//  sound instance that names the file. A streaming resource holds one ring
//  buffer of 4 blocks of 32768 bytes; any other holds a static sound with
//  one buffer per track. Ambient sounds get no 3D control.
//
//  A file that cannot be opened or turned into buffers is fatal.
//------------------------------------------------------------------------------
#include "audio3/nsoundresource.h"
#include "kernel/nautoref.h"

class CBufferedSound;
class CStreamedSound;
class nDSoundServer3;

class nDSoundResource : public nSoundResource
{
public:
    /// blocks and block size of a streaming sound's ring
    static const int StreamBlocks = 4;
    static const int StreamBlockSize = 32768;

    nDSoundResource();

    /// bytes of device memory (the duplicates share one buffer's)
    int GetByteSize() override;

    /// the static sound, null for a streaming resource or when unloaded
    CBufferedSound* GetStaticSound() const { return this->dsSound; }
    /// the streaming sound, null for a static resource or when unloaded
    CStreamedSound* GetStreamingSound() const { return this->dsStreamingSound; }
    /// the creation flags for the ambient attribute
    uint32_t GetCreationFlags() const;

protected:
    ~nDSoundResource() override;

    bool LoadResource() override;
    void UnloadResource() override;

private:
    nAutoRef<nDSoundServer3> refAudioServer;
    CBufferedSound* dsSound;
    CStreamedSound* dsStreamingSound;
};

#endif

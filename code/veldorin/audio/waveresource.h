#ifndef AUDIO_WAVERESOURCE_H
#define AUDIO_WAVERESOURCE_H
//------------------------------------------------------------------------------
//  Audio::WaveResource
//
//  One named sound of the wave bank: up to four interchangeable recordings,
//  each a loaded engine sound that every play of the resource shares, and
//  the resource's volume (0..1). A sound effect picks a recording at random
//  each time it plays; overlapping plays are the engine's tracks' business.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "kernel/nref.h"
#include "util/narray.h"
#include "util/nstring.h"

class nSound3;

namespace Audio
{
class WaveResource : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(WaveResource)
public:
    WaveResource();
    /// releases every recording
    virtual ~WaveResource();

    void SetName(const nString& n);
    const nString& GetName() const { return this->name; }
    /// 1.0 after construction
    void SetVolume(float v) { this->volume = v; }
    float GetVolume() const { return this->volume; }

    /// takes over the caller's reference to the sound
    void AddSound(nSound3* obj);
    int GetNumSounds() const { return this->sounds.Size(); }
    nSound3* GetSoundAt(int index) const { return this->sounds[index].get(); }
    /// one of the recordings, chosen by the process-wide random numbers
    nSound3* GetRandomSound() const;

private:
    nString name;
    float volume;
    nArray<nRef<nSound3>> sounds;
};
}
#endif

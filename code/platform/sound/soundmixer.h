#ifndef PLATFORM_SOUND_SOUNDMIXER_H
#define PLATFORM_SOUND_SOUNDMIXER_H
//------------------------------------------------------------------------------
//  The software mixer behind a sound device: the secondary buffers it plays,
//  the listener, and the output it renders for.
//
//  One mutex guards the mixer and every buffer's state; it is held for a
//  whole Render() and for each buffer call, never while the output starts
//  or stops (SDL's Stop waits for its audio thread, which takes the mutex).
//
//  Render() accumulates every playing buffer in float, one block at a time:
//  a buffer's gains and pitch are computed once per block; samples are read
//  at the buffer's pitch with linear interpolation. The sum is clipped to
//  16 bits.
//------------------------------------------------------------------------------
#include "platform/sound/dsound.h"
#include "platform/sound/soundoutput.h"

#include <memory>
#include <mutex>
#include <vector>

namespace platform
{
/// the bytes of a secondary buffer, shared with its duplicates
struct SoundMemory
{
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    /// silence in the buffer's format: 128 for 8-bit samples, else 0
    uint8_t silence = 0;
    bool lost = false;
};

class SoundMixer : public SoundRenderer
{
public:
    explicit SoundMixer(std::unique_ptr<SoundOutput> output);
    ~SoundMixer() override;
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    /// starts the output at 22050 Hz stereo; false when it does not play
    bool Open();
    /// stops the output for good: buffers that live on play nothing
    void Shutdown();
    /// a new output format; DSERR_BADFORMAT when the output refuses it (the
    /// old format then stays when it can)
    HRESULT SetFormat(int frequency, int channels, int bits);
    /// the output format and the bits the primary buffer was given
    void GetFormat(int* frequency, int* channels, int* bits);
    bool CanRestore();

    void Render(int16_t* out, int frames) override;
    void LoseBuffers() override;

    std::mutex& Mutex() { return this->mutex; }
    /// in the lock
    void AddBuffer(DirectSoundBuffer* buffer);
    void RemoveBuffer(DirectSoundBuffer* buffer);
    DS3DLISTENER& ListenerLocked() { return this->listener; }
    int FrequencyLocked() const { return this->frequency; }

    static DS3DLISTENER DefaultListener();
    static DS3DBUFFER Default3DBuffer();

private:
    /// one block of one buffer into the accumulator
    void MixBuffer(DirectSoundBuffer* b, float* acc, int frames);

    std::mutex mutex;
    std::unique_ptr<SoundOutput> output;
    bool started;
    int frequency;
    int channels;
    int bits;
    DS3DLISTENER listener;
    std::vector<DirectSoundBuffer*> buffers;
    std::vector<float> accumulator;
};

/// 10^(mB / 2000); silence at -10000 and below
float MillibelsToGain(long millibels);
}
#endif

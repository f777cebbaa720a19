#ifndef PLATFORM_SOUND_MANUALSOUNDCLOCK_H
#define PLATFORM_SOUND_MANUALSOUNDCLOCK_H
//------------------------------------------------------------------------------
//  The manual sound output: while a clock is installed, sound devices opened
//  with DirectSoundCreate8() play through it instead of SDL. Time stands
//  still until Advance() mixes the next frames, which are kept for
//  TakeOutput(); so play cursors move exactly as far as the caller says.
//
//  The clock can also refuse to open a device (a machine without sound),
//  take every buffer's memory away, and refuse to give it back.
//
//  One device at a time plays through a clock; everything happens on the
//  caller's thread.
//------------------------------------------------------------------------------
#include "platform/sound/soundoutput.h"

#include <cstdint>
#include <vector>

namespace platform
{
class ManualSoundOutput;

class ManualSoundClock
{
public:
    ManualSoundClock();
    ~ManualSoundClock();
    ManualSoundClock(const ManualSoundClock&) = delete;
    ManualSoundClock& operator=(const ManualSoundClock&) = delete;

    /// devices opened from now on play through this clock; null returns
    /// them to SDL's output
    static void Install(ManualSoundClock* clock);
    static ManualSoundClock* Installed();

    /// Mixes the next frames at the output's rate. A negative count (time
    /// going backwards) mixes nothing and says so; false then, and when no
    /// device plays through the clock.
    bool Advance(long frames);
    /// frames for the seconds at the output's rate, rounded
    bool AdvanceSeconds(double seconds);
    /// the interleaved samples mixed since the last call
    std::vector<int16_t> TakeOutput();

    bool IsOpen() const { return nullptr != this->output; }
    int GetFrequency() const { return this->format.frequency; }
    int GetChannels() const { return this->format.channels; }
    /// frames mixed since the clock was made
    int64_t GetFramesMixed() const { return this->framesMixed; }

    /// while set, opening a device fails as on a machine without sound
    void SetDeviceFailure(bool fail) { this->deviceFailure = fail; }
    /// every buffer of the open device loses its memory
    void LoseBuffers();
    /// while set, lost buffers cannot be restored
    void SetRestoreRefused(bool refused) { this->restoreRefused = refused; }
    bool IsRestoreRefused() const { return this->restoreRefused; }

private:
    friend class ManualSoundOutput;
    friend std::unique_ptr<SoundOutput> NewDefaultSoundOutput();

    ManualSoundOutput* output;
    SoundRenderer* renderer;
    SoundOutputFormat format;
    std::vector<int16_t> recorded;
    int64_t framesMixed;
    bool deviceFailure;
    bool restoreRefused;
};
}
#endif

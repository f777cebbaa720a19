#ifndef PLATFORM_SOUND_SOUNDOUTPUT_H
#define PLATFORM_SOUND_SOUNDOUTPUT_H
//------------------------------------------------------------------------------
//  Where a device's mixed frames go: the back ends of the sound device.
//
//  An output pulls interleaved signed 16-bit frames from its renderer (the
//  device's mixer) between Start() and Stop(): SDL's audio output on SDL's
//  audio thread, the manual clock whenever a test advances it.
//------------------------------------------------------------------------------
#include <cstdint>
#include <memory>

namespace platform
{
struct SoundOutputFormat
{
    int frequency;
    /// 1 or 2
    int channels;
};

class SoundRenderer
{
public:
    /// fills frames * channels samples
    virtual void Render(int16_t* out, int frames) = 0;
    /// every buffer loses its memory (the device was taken away)
    virtual void LoseBuffers() = 0;

protected:
    virtual ~SoundRenderer() = default;
};

class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    /// Starts pulling frames of the format; false when the output cannot
    /// play it. Called again after Stop() for a new format.
    virtual bool Start(const SoundOutputFormat& format, SoundRenderer* renderer) = 0;
    /// No Render() call runs or follows once this returns.
    virtual void Stop() = 0;
    /// whether lost buffers may get their memory back now
    virtual bool CanRestore() const { return true; }
};

/// SDL's audio output (SDL_AUDIODRIVER chooses the driver)
std::unique_ptr<SoundOutput> NewSdlSoundOutput();
/// the installed manual clock's output, else SDL's; null when the manual
/// clock refuses to open a device
std::unique_ptr<SoundOutput> NewDefaultSoundOutput();
}
#endif

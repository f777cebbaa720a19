//------------------------------------------------------------------------------
//  ManualSoundClock and the output that plays through it; the choice of the
//  default output.
//------------------------------------------------------------------------------
#include "platform/sound/manualsoundclock.h"

#include <atomic>
#include <cmath>
#include <cstdio>

namespace platform
{
namespace
{
// The clock NewDefaultSoundOutput() routes new devices to. It is atomic, so Install() and the
// lookup need no lock, and the destructor can clear it only when it still holds the dying clock.
std::atomic<ManualSoundClock*> installedClock(nullptr);
/// frames mixed per render call
const long ChunkFrames = 4096;
}

// Plays nothing itself: Start() hands the renderer and format to the clock, and the clock's
// Advance() then pulls frames from that renderer on the caller's thread.
class ManualSoundOutput : public SoundOutput
{
public:
    explicit ManualSoundOutput(ManualSoundClock* c) : clock(c) {}

    ~ManualSoundOutput() override
    {
        // Stop first so the clock no longer calls this output's renderer. The link is then cleared
        // only if the clock still names this output, which lets a later NewDefaultSoundOutput()
        // open a new one.
        this->Stop();
        if (this->clock && this == this->clock->output)
        {
            this->clock->output = nullptr;
        }
    }

    bool Start(const SoundOutputFormat& format, SoundRenderer* r) override
    {
        if (!this->clock)
        {
            return false;
        }
        this->clock->renderer = r;
        this->clock->format = format;
        return true;
    }

    void Stop() override
    {
        if (this->clock)
        {
            this->clock->renderer = nullptr;
        }
    }

    // A detached output, whose clock was destroyed first, reports that it cannot restore.
    bool CanRestore() const override { return this->clock && !this->clock->restoreRefused; }

    /// the clock goes first
    void Detach() { this->clock = nullptr; }

private:
    ManualSoundClock* clock;
};

ManualSoundClock::ManualSoundClock() :
    output(nullptr),
    renderer(nullptr),
    format{22050, 2},
    framesMixed(0),
    deviceFailure(false),
    restoreRefused(false)
{
}

ManualSoundClock::~ManualSoundClock()
{
    ManualSoundClock* self = this;
    // The global is cleared only if it still points here, so another clock installed since then
    // stays installed.
    installedClock.compare_exchange_strong(self, nullptr);
    if (this->output)
    {
        // The output may outlive the clock, so it must stop dereferencing the freed clock.
        this->output->Detach();
    }
}

void ManualSoundClock::Install(ManualSoundClock* clock)
{
    installedClock = clock;
}

ManualSoundClock* ManualSoundClock::Installed()
{
    return installedClock;
}

bool ManualSoundClock::Advance(long frames)
{
    if (frames < 0)
    {
        fprintf(stderr, "sound: the manual clock does not go back (%ld frames asked)\n", frames);
        return false;
    }
    if (!this->renderer)
    {
        return false;
    }
    // The channel count comes from the format Start() stored, or from the constructor's 22050 Hz
    // stereo default.
    const size_t channels = size_t(this->format.channels);
    while (frames > 0)
    {
        // Frames are rendered in chunks of at most ChunkFrames. For example, 10000 frames render
        // as 4096, 4096 and 1808.
        const long n = frames < ChunkFrames ? frames : ChunkFrames;
        const size_t at = this->recorded.size();
        // The recording grows first, and data() is read after the resize because the resize may
        // move the storage; Render writes into the new tail.
        this->recorded.resize(at + size_t(n) * channels);
        this->renderer->Render(this->recorded.data() + at, int(n));
        this->framesMixed += n;
        frames -= n;
    }
    return true;
}

bool ManualSoundClock::AdvanceSeconds(double seconds)
{
    // Written as a negation so that NaN is rejected along with negative values.
    if (!(seconds >= 0.0))
    {
        fprintf(stderr, "sound: the manual clock does not go back (%g s asked)\n", seconds);
        return false;
    }
    // For example, 0.5 s at 22050 Hz becomes lround(11025.0) = 11025 frames.
    return this->Advance(std::lround(seconds * this->format.frequency));
}

std::vector<int16_t> ManualSoundClock::TakeOutput()
{
    std::vector<int16_t> out;
    // The swap leaves the recording empty, so each call returns only the samples mixed since the
    // previous call.
    out.swap(this->recorded);
    return out;
}

void ManualSoundClock::LoseBuffers()
{
    if (this->renderer)
    {
        this->renderer->LoseBuffers();
    }
}

std::unique_ptr<SoundOutput> NewDefaultSoundOutput()
{
    ManualSoundClock* clock = installedClock;
    if (!clock)
    {
        return NewSdlSoundOutput();
    }
    // Returns null when the clock has been told to fail, or when another output already plays
    // through it, because a clock takes one device at a time.
    if (clock->deviceFailure || clock->output)
    {
        return nullptr;
    }
    ManualSoundOutput* out = new ManualSoundOutput(clock);
    clock->output = out;
    return std::unique_ptr<SoundOutput>(out);
}
}

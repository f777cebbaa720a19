/*
 * Shared helpers for the sound tests: PCM format records, sine generation and an RMS measure of
 * interleaved output. SoundDeviceTest installs its own ManualSoundClock, creates the device at
 * priority level, and releases every buffer NewBuffer made when the test ends. Tests leave those
 * releases to TearDown, advance the clock to mix, and take the interleaved stereo output from it.
 */
#ifndef TESTS_PLATFORM_SOUND_SOUNDTEST_H
#define TESTS_PLATFORM_SOUND_SOUNDTEST_H
//------------------------------------------------------------------------------
//  A sound device on an installed manual clock (22050 Hz stereo output),
//  buffers made from samples, and measures of the mixed output.
//------------------------------------------------------------------------------
#include "platform/sound/dsound.h"
#include "platform/sound/manualsoundclock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace soundtest
{
/// a PCM format record
inline platform::WAVEFORMATEX Format(int channels, int rate, int bits)
{
    platform::WAVEFORMATEX f;
    memset(&f, 0, sizeof(f));
    f.wFormatTag = platform::WAVE_FORMAT_PCM;
    f.nChannels = uint16_t(channels);
    f.nSamplesPerSec = uint32_t(rate);
    f.wBitsPerSample = uint16_t(bits);
    // Bytes per frame: 2 channels of 16 bits give 4, and nAvgBytesPerSec follows as 22050 * 4 =
    // 88200.
    f.nBlockAlign = uint16_t(channels * bits / 8);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    return f;
}

/// frames of a sine of the given peak (1.0 is full scale)
inline std::vector<int16_t> Sine(double hz, int rate, int frames, double peak)
{
    std::vector<int16_t> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; i++)
    {
        // Rounded to the nearest integer, so peak 1.0 reaches 32767 and never -32768.
        s[size_t(i)] = int16_t(std::lrint(32767.0 * peak * std::sin(2.0 * M_PI * hz * i / rate)));
    }
    return s;
}

/// root mean square of one channel of interleaved samples, full scale 1.0
inline double Rms(const std::vector<int16_t>& samples, int channels, int channel)
{
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = size_t(channel); i < samples.size(); i += size_t(channels))
    {
        // Dividing by 32768 maps int16 to [-1, 1), where a full-scale sine has an RMS of about
        // 0.707.
        const double v = samples[i] / 32768.0;
        sum += v * v;
        n++;
    }
    // An empty selection gives 0 instead of dividing by zero.
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

class SoundDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is installed before the device is created, so the device mixes on it. TearDown
        // uninstalls it with nullptr.
        platform::ManualSoundClock::Install(&this->clock);
        ASSERT_EQ(platform::DS_OK, platform::DirectSoundCreate8(nullptr, &this->ds));
        ASSERT_EQ(platform::DS_OK, this->ds->SetCooperativeLevel(0, platform::DSSCL_PRIORITY));
    }

    void TearDown() override
    {
        // Buffers are released before the device that made them.
        for (platform::DirectSoundBuffer* b : this->buffers)
        {
            b->Release();
        }
        if (this->ds)
        {
            this->ds->Release();
        }
        platform::ManualSoundClock::Install(nullptr);
    }

    /// a secondary buffer of the bytes, kept until the test ends
    platform::DirectSoundBuffer* NewBuffer(const platform::WAVEFORMATEX& format, const void* bytes, uint32_t size,
                                           uint32_t flags)
    {
        platform::DSBUFFERDESC desc;
        memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        desc.dwFlags = flags;
        desc.dwBufferBytes = size;
        desc.lpwfxFormat = &format;
        platform::DirectSoundBuffer* b = nullptr;
        // EXPECT is used here because ASSERT cannot return a value from this function. A failure
        // returns nullptr below.
        EXPECT_TRUE(platform::SUCCEEDED(this->ds->CreateSoundBuffer(&desc, &b)));
        if (!b)
        {
            return nullptr;
        }
        if (bytes)
        {
            void* p1 = nullptr;
            uint32_t n1 = 0;
            // Only n1 bytes, as the lock reports them, are copied.
            EXPECT_EQ(platform::DS_OK, b->Lock(0, size, &p1, &n1, nullptr, nullptr, 0));
            memcpy(p1, bytes, n1);
            EXPECT_EQ(platform::DS_OK, b->Unlock(p1, n1, nullptr, 0));
        }
        this->buffers.push_back(b);
        return b;
    }

    /// a mono 16-bit 22050 Hz buffer of the samples
    platform::DirectSoundBuffer* NewMono(const std::vector<int16_t>& samples, uint32_t flags)
    {
        return this->NewBuffer(Format(1, 22050, 16), samples.data(), uint32_t(samples.size() * 2), flags);
    }

    /// the bytes of a buffer
    std::vector<uint8_t> Contents(platform::DirectSoundBuffer* b)
    {
        platform::DSBCAPS caps = {sizeof(caps), 0, 0};
        b->GetCaps(&caps);
        void* p1 = nullptr;
        uint32_t n1 = 0;
        std::vector<uint8_t> bytes;
        if (platform::DS_OK == b->Lock(0, caps.dwBufferBytes, &p1, &n1, nullptr, nullptr, 0))
        {
            bytes.assign(static_cast<uint8_t*>(p1), static_cast<uint8_t*>(p1) + n1);
            // Unlocking with 0 bytes written, since the contents were only read.
            b->Unlock(p1, 0, nullptr, 0);
        }
        return bytes;
    }

    platform::ManualSoundClock clock;
    platform::DirectSound* ds = nullptr;
    std::vector<platform::DirectSoundBuffer*> buffers;
};
}

#endif

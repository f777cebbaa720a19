//------------------------------------------------------------------------------
//  One second of 32 playing voices mixed through the manual clock: 16 mono
//  3D voices around the listener, 8 stereo voices at another rate (so they
//  are resampled), 8 mono 8-bit voices at changed frequencies. Target: well
//  under 30 ms of CPU per second mixed.
//------------------------------------------------------------------------------
#include "platform/sound/dsound.h"
#include "platform/sound/manualsoundclock.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace platform;

namespace
{
// Builds a PCM format from channels, rate and bits. The block align is bytes per frame; for
// example, 2 channels of 16 bits give 4, which at 44100 Hz makes nAvgBytesPerSec 176400.
WAVEFORMATEX Format(int channels, int rate, int bits)
{
    WAVEFORMATEX f;
    // Zeroing first leaves every field not set below at zero.
    memset(&f, 0, sizeof(f));
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = uint16_t(channels);
    f.nSamplesPerSec = uint32_t(rate);
    f.wBitsPerSample = uint16_t(bits);
    f.nBlockAlign = uint16_t(channels * bits / 8);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    return f;
}

// Creates a secondary buffer holding exactly one second of the given format (nAvgBytesPerSec
// bytes), fills it with varying bytes so the mixer reads changing samples, and returns null when
// creation fails.
DirectSoundBuffer* NewVoice(DirectSound* ds, const WAVEFORMATEX& f, uint32_t flags)
{
    const uint32_t bytes = f.nAvgBytesPerSec;
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), flags, bytes, 0, &f, DS3DALG_DEFAULT};
    DirectSoundBuffer* b = nullptr;
    if (FAILED(ds->CreateSoundBuffer(&desc, &b)))
    {
        return nullptr;
    }
    void* p = nullptr;
    uint32_t n = 0;
    // The whole buffer is locked, and n comes back as the byte count to fill.
    b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    uint8_t* bytesOut = static_cast<uint8_t*>(p);
    for (uint32_t i = 0; i < n; i++)
    {
        bytesOut[i] = uint8_t((i * 37) ^ (i >> 7));
    }
    b->Unlock(p, n, nullptr, 0);
    return b;
}

// range(0) is the output rate. Each iteration advances the manual clock by that rate, which counts
// as one second of output, and takes the mixed samples out.
void BM_MixThirtyTwoVoicesForOneSecond(benchmark::State& state)
{
    const int rate = int(state.range(0));
    ManualSoundClock clock;
    // The clock is installed before the device is created and uninstalled only after every buffer
    // and the device are released.
    ManualSoundClock::Install(&clock);
    DirectSound* ds = nullptr;
    if (FAILED(DirectSoundCreate8(nullptr, &ds)))
    {
        state.SkipWithError("no device");
        return;
    }
    ds->SetCooperativeLevel(0, DSSCL_PRIORITY);
    DSBUFFERDESC primaryDesc = {sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, DS3DALG_DEFAULT};
    DirectSoundBuffer* primary = nullptr;
    ds->CreateSoundBuffer(&primaryDesc, &primary);
    const WAVEFORMATEX output = Format(2, rate, 16);
    // The output is stereo 16-bit at the benchmark's rate. At 22050 the 44100 Hz voices differ
    // from it, and at 44100 the 22050 Hz and 11025 Hz ones do.
    primary->SetFormat(&output);
    primary->Release();

    std::vector<DirectSoundBuffer*> voices;
    for (int i = 0; i < 16; i++)
    {
        DirectSoundBuffer* b =
            NewVoice(ds, Format(1, 22050, 16), DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME | DSBCAPS_MUTE3DATMAXDISTANCE);
        DirectSound3DBuffer* b3 = nullptr;
        b->Get3DBuffer(&b3);
        DS3DBUFFER p;
        p.dwSize = sizeof(p);
        b3->GetAllParameters(&p);
        // The 16 voices are 0.4 rad apart, covering 0 to 6.0 rad, so nearly a full circle at
        // radius 20, between the minimum distance of 10 and the maximum of 100; each also gets an
        // x velocity equal to its index.
        const float angle = float(i) * 0.4f;
        p.vPosition = {20.0f * std::cos(angle), 0.0f, 20.0f * std::sin(angle)};
        p.vVelocity = {float(i), 0.0f, 0.0f};
        p.flMinDistance = 10.0f;
        p.flMaxDistance = 100.0f;
        p.dwInsideConeAngle = 90;
        p.dwOutsideConeAngle = 180;
        p.lConeOutsideVolume = -1000;
        b3->SetAllParameters(&p, DS3D_IMMEDIATE);
        b3->Release();
        voices.push_back(b);
    }
    for (int i = 0; i < 8; i++)
    {
        DirectSoundBuffer* b = NewVoice(ds, Format(2, 44100, 16), DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN);
        // For i from 0 to 7, the volume steps from 0 down to -2100 and the pan from -4000 up to
        // 3000.
        b->SetVolume(-300 * i);
        b->SetPan(1000 * i - 4000);
        voices.push_back(b);
    }
    for (int i = 0; i < 8; i++)
    {
        DirectSoundBuffer* b = NewVoice(ds, Format(1, 11025, 8), DSBCAPS_CTRLFREQUENCY);
        // Each 8-bit voice plays at its own rate, from 8000 Hz for i = 0 up to 18500 Hz for i = 7.
        b->SetFrequency(uint32_t(8000 + 1500 * i));
        voices.push_back(b);
    }
    for (DirectSoundBuffer* b : voices)
    {
        // Looping keeps every one-second buffer sounding through all the iterations.
        b->Play(0, 0, DSBPLAY_LOOPING);
    }

    for (auto _ : state)
    {
        clock.Advance(rate);
        std::vector<int16_t> out = clock.TakeOutput();
        benchmark::DoNotOptimize(out.data());
    }
    // The voice count is 32: 16 + 8 + 8 from the loops above.
    state.counters["voices"] = double(voices.size());
    // seconds of sound mixed per second of work
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);

    // Voices are released before the device, and the clock is uninstalled last.
    for (DirectSoundBuffer* b : voices)
    {
        b->Release();
    }
    ds->Release();
    ManualSoundClock::Install(nullptr);
}
}

BENCHMARK(BM_MixThirtyTwoVoicesForOneSecond)->Arg(22050)->Arg(44100)->Unit(benchmark::kMillisecond);

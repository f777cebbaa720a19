#include "platform/sound/manualsoundclock.h"
#include "platform/system/scopedenv.h"
#include "soundtest.h"
#include "support/testenv.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

using namespace platform;
using namespace soundtest;

// The real output, through SDL's disk driver: what comes out of the file is
// what a sound card would have played.
TEST(SdlSoundOutput, AToneComesOutOfTheDiskDriverAtItsLevel)
{
    const std::string file = testenv::MakeTempDir("sdlaudio") + "/out.raw";
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "disk");
    env.Set("SDL_DISKAUDIOFILE", file.c_str());
    ManualSoundClock::Install(nullptr);

    DirectSound* ds = nullptr;
    ASSERT_EQ(DS_OK, DirectSoundCreate8(nullptr, &ds));
    ASSERT_EQ(DS_OK, ds->SetCooperativeLevel(0, DSSCL_PRIORITY));
    // one second of 440 Hz at 22050 Hz is a whole number of periods
    const double peak = 0.5;
    const std::vector<int16_t> tone = Sine(440.0, 22050, 22050, peak);
    const WAVEFORMATEX f = Format(1, 22050, 16);
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME, uint32_t(tone.size() * 2), 0, &f, DS3DALG_DEFAULT};
    DirectSoundBuffer* b = nullptr;
    ASSERT_EQ(DS_OK, ds->CreateSoundBuffer(&desc, &b));
    void* p1 = nullptr;
    uint32_t n1 = 0;
    ASSERT_EQ(DS_OK, b->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER));
    memcpy(p1, tone.data(), n1);
    ASSERT_EQ(DS_OK, b->Unlock(p1, n1, nullptr, 0));
    ASSERT_EQ(DS_OK, b->Play(0, 0, DSBPLAY_LOOPING));
    // the disk driver writes in real time: wait for 0.9 s of output, or
    // give up after 5 s on a machine too busy to keep up
    const off_t wanted = off_t(22050 * 4 * 9 / 10);
    for (int i = 0; i < 100; i++)
    {
        struct stat st;
        if (0 == stat(file.c_str(), &st) && st.st_size >= wanted)
        {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    b->Stop();
    b->Release();
    ds->Release();

    const std::string raw = testenv::ReadFile(file);
    std::vector<int16_t> out(raw.size() / 2);
    memcpy(out.data(), raw.data(), out.size() * 2);
    // the tone: from the first sound to the last, stereo frames
    size_t first = 0;
    while (first < out.size() && 0 == out[first])
    {
        first++;
    }
    size_t last = out.size();
    while (last > first && 0 == out[last - 1])
    {
        last--;
    }
    first &= ~size_t(1);
    const size_t halfSecond = 22050 / 2 * 2;
    ASSERT_GE(last - first, halfSecond) << "only " << (last - first) / 2 << " frames of tone";
    const std::vector<int16_t> middle(out.begin() + long(first), out.begin() + long(first + halfSecond));
    const double expected = peak / std::sqrt(2.0);
    EXPECT_NEAR(expected, Rms(middle, 2, 0), 0.1 * expected);
    EXPECT_NEAR(expected, Rms(middle, 2, 1), 0.1 * expected);
}

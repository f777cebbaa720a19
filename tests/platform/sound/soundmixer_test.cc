/*
 * Tests the software mixer's gains, pitch, sample formats and 3D rules by playing buffers on the
 * fixture's device and measuring what the manual clock collects. PlayTone plays a looping
 * full-scale tone and lets a callback set volume, pan or 3D parameters before Play. It then
 * advances the clock by half a second and returns each side's RMS as a ratio to the source's, so
 * 1.0 means unity gain. Gains3D wraps PlayTone for 3D position and distances. Expected gains are
 * 10^(mB/2000), so -600 mB is about 0.501 and -2000 mB is 0.1.
 */
#include "platform/sound/soundmixer.h"
#include "soundtest.h"

#include <functional>

using namespace platform;
using namespace soundtest;

namespace
{
class MixerTest : public SoundDeviceTest
{
protected:
    /// a second of a full-scale 1 kHz tone, looping, with the flags; its
    /// left and right gains after half a second of mixing
    void PlayTone(uint32_t flags, const std::function<void(DirectSoundBuffer*)>& setUp, double* left, double* right)
    {
        // The half second measured is 500 whole periods of 1 kHz at 22050 Hz, so a partial cycle
        // does not skew the RMS.
        const std::vector<int16_t> tone = Sine(1000.0, 22050, 22050, 1.0);
        DirectSoundBuffer* b = NewMono(tone, flags);
        ASSERT_TRUE(b);
        setUp(b);
        ASSERT_EQ(DS_OK, b->Play(0, 0, DSBPLAY_LOOPING));
        // Anything mixed before Play is discarded, so the measured half second holds only this
        // tone.
        clock.TakeOutput();
        ASSERT_TRUE(clock.Advance(11025));
        const std::vector<int16_t> out = clock.TakeOutput();
        // The output is stereo, so 11025 frames give twice as many samples.
        ASSERT_EQ(size_t(11025 * 2), out.size());
        // Dividing by the source RMS, about 0.707 for a full-scale sine, turns each side into a
        // linear gain.
        const double source = Rms(tone, 1, 0);
        *left = Rms(out, 2, 0) / source;
        *right = Rms(out, 2, 1) / source;
        b->Stop();
    }

    /// a 3D buffer's gains at the parameters, the listener at the origin
    /// looking along +z
    void Gains3D(uint32_t flags, const DSVECTOR& position, float minDist, float maxDist, double* left, double* right)
    {
        // DSBCAPS_CTRL3D is added to whatever flags the case passes, such as
        // DSBCAPS_MUTE3DATMAXDISTANCE.
        PlayTone(flags | DSBCAPS_CTRL3D, [&](DirectSoundBuffer* b) {
            DirectSound3DBuffer* b3 = nullptr;
            ASSERT_EQ(DS_OK, b->Get3DBuffer(&b3));
            // Starting from the mixer's defaults means only the position and distances differ
            // between cases.
            DS3DBUFFER p = SoundMixer::Default3DBuffer();
            p.vPosition = position;
            p.flMinDistance = minDist;
            p.flMaxDistance = maxDist;
            EXPECT_EQ(DS_OK, b3->SetAllParameters(&p, DS3D_IMMEDIATE));
            b3->Release();
        }, left, right);
    }
};
}

TEST_F(MixerTest, VolumeAndPanGiveTheirGains)
{
    struct Case
    {
        const char* what;
        uint32_t flags;
        long volume;
        long pan;
        double left;
        double right;
    };
    // Pan lowers only the far side by its amount, so -600 keeps left at 1.0 and sets right to
    // 0.501. Hard right with -600 volume gives left 0 and right 0.501.
    const Case cases[] = {
        {"full level, centre", DSBCAPS_CTRLVOLUME, 0, 0, 1.0, 1.0},
        {"-600 mB halves", DSBCAPS_CTRLVOLUME, -600, 0, 0.501, 0.501},
        {"-2000 mB is a tenth", DSBCAPS_CTRLVOLUME, -2000, 0, 0.1, 0.1},
        {"silence", DSBCAPS_CTRLVOLUME, DSBVOLUME_MIN, 0, 0.0, 0.0},
        {"pan left", DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN, 0, -600, 1.0, 0.501},
        {"pan right", DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN, 0, 600, 0.501, 1.0},
        {"hard right and -600 mB", DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN, -600, DSBPAN_RIGHT, 0.0, 0.501},
    };
    for (const Case& c : cases)
    {
        double left = -1.0, right = -1.0;
        PlayTone(c.flags, [&](DirectSoundBuffer* b) {
            EXPECT_EQ(DS_OK, b->SetVolume(c.volume));
            // Pan is set only when the buffer has DSBCAPS_CTRLPAN.
            if (c.flags & DSBCAPS_CTRLPAN)
            {
                EXPECT_EQ(DS_OK, b->SetPan(c.pan));
            }
        }, &left, &right);
        // The 1e-4 keeps the tolerance above zero for the silent case.
        EXPECT_NEAR(c.left, left, 0.01 * c.left + 1e-4) << c.what;
        EXPECT_NEAR(c.right, right, 0.01 * c.right + 1e-4) << c.what;
    }
}

TEST_F(MixerTest, DistanceSideAndMuteAtMaximumGiveTheir3DGains)
{
    // -1000 mB, about 0.316, is the extra loss expected on the side facing away from a sound
    // placed fully to one side.
    const double side = std::pow(10.0, -1000.0 / 2000.0);
    struct Case
    {
        const char* what;
        uint32_t flags;
        DSVECTOR position;
        double left;
        double right;
    };
    // minimum distance 10, maximum 100
    const Case cases[] = {
        {"at the minimum distance, ahead", 0, {0.0f, 0.0f, 10.0f}, 1.0, 1.0},
        {"closer than the minimum", 0, {0.0f, 0.0f, 2.0f}, 1.0, 1.0},
        {"twice the minimum", 0, {0.0f, 0.0f, 20.0f}, 0.5, 0.5},
        {"behind, twice the minimum", 0, {0.0f, 0.0f, -20.0f}, 0.5, 0.5},
        {"at the maximum", DSBCAPS_MUTE3DATMAXDISTANCE, {0.0f, 0.0f, 100.0f}, 0.1, 0.1},
        {"beyond the maximum, held there", 0, {0.0f, 0.0f, 150.0f}, 0.1, 0.1},
        {"beyond the maximum, muted", DSBCAPS_MUTE3DATMAXDISTANCE, {0.0f, 0.0f, 150.0f}, 0.0, 0.0},
        {"to the right", 0, {10.0f, 0.0f, 0.0f}, side, 1.0},
        {"to the left, twice the minimum", 0, {-20.0f, 0.0f, 0.0f}, 0.5, 0.5 * side},
    };
    // Between the distances the gain is min / distance, so 10 / 20 = 0.5. Closer than the minimum
    // it stays 1.0, and beyond the maximum it holds at 10 / 100 = 0.1 unless the mute flag
    // silences it. Being behind costs nothing, and the side loss multiplies the distance gain: 0.5
    // * side.
    for (const Case& c : cases)
    {
        double left = -1.0, right = -1.0;
        Gains3D(c.flags, c.position, 10.0f, 100.0f, &left, &right);
        EXPECT_NEAR(c.left, left, 0.01 * c.left + 1e-4) << c.what;
        EXPECT_NEAR(c.right, right, 0.01 * c.right + 1e-4) << c.what;
    }
}

TEST_F(MixerTest, TheListenerOrientationDecidesTheSide)
{
    DirectSoundBuffer* primary = nullptr;
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, 0, nullptr, DS3DALG_DEFAULT};
    // The listener is reached through a primary buffer with DSBCAPS_CTRL3D. The test keeps using
    // the listener after releasing that primary.
    ASSERT_EQ(DS_OK, ds->CreateSoundBuffer(&desc, &primary));
    DirectSound3DListener* listener = nullptr;
    ASSERT_EQ(DS_OK, primary->Get3DListener(&listener));
    primary->Release();

    // the listener at (0, 0, 50) turned to look along +x: its right hand
    // points along -z, so a sound at the origin is 50 away on its right
    DS3DLISTENER l = SoundMixer::DefaultListener();
    l.vPosition = {0.0f, 0.0f, 50.0f};
    l.vOrientFront = {1.0f, 0.0f, 0.0f};
    ASSERT_EQ(DS_OK, listener->SetAllParameters(&l, DS3D_IMMEDIATE));
    double left = 0.0, right = 0.0;
    // Minimum 25 at distance 50 gives 0.5 on the right. The left also gets the -1000 mB side loss:
    // 0.5 * 0.316.
    Gains3D(0, {0.0f, 0.0f, 0.0f}, 25.0f, 1000.0f, &left, &right);
    EXPECT_NEAR(0.5 * std::pow(10.0, -0.5), left, 0.005);
    EXPECT_NEAR(0.5, right, 0.005);

    // twice the rolloff: 25 / (25 + 2 * 25)
    l.flRolloffFactor = 2.0f;
    ASSERT_EQ(DS_OK, listener->SetAllParameters(&l, DS3D_IMMEDIATE));
    Gains3D(0, {0.0f, 0.0f, 0.0f}, 25.0f, 1000.0f, &left, &right);
    EXPECT_NEAR(1.0 / 3.0, right, 0.005);

    l.flRolloffFactor = 11.0f;
    EXPECT_EQ(DSERR_INVALIDPARAM, listener->SetAllParameters(&l, DS3D_IMMEDIATE));
    // The rolloff is reset first, so the NaN position alone causes the second DSERR_INVALIDPARAM,
    // just as a rolloff of 11 caused the first.
    l.flRolloffFactor = 1.0f;
    l.vPosition.x = NAN;
    EXPECT_EQ(DSERR_INVALIDPARAM, listener->SetAllParameters(&l, DS3D_IMMEDIATE));
    listener->Release();
}

TEST_F(MixerTest, FrequencyAndFormatsSetThePitchAndTheSampleValues)
{
    // a ramp read at half speed moves the play cursor half as far
    std::vector<int16_t> ramp(22050);
    for (size_t i = 0; i < ramp.size(); i++)
    {
        ramp[i] = int16_t(i);
    }
    // At 11025 Hz on a 22050 Hz output, each output frame advances the source by half a frame. So
    // 1000 output frames move the cursor 500 frames, which is 1000 bytes.
    DirectSoundBuffer* slow = NewMono(ramp, DSBCAPS_CTRLFREQUENCY);
    ASSERT_EQ(DS_OK, slow->SetFrequency(11025));
    uint32_t freq = 0;
    EXPECT_EQ(DS_OK, slow->GetFrequency(&freq));
    EXPECT_EQ(11025u, freq);
    ASSERT_EQ(DS_OK, slow->Play(0, 0, 0));
    clock.Advance(1000);
    uint32_t play = 0;
    EXPECT_EQ(DS_OK, slow->GetCurrentPosition(&play, nullptr));
    EXPECT_EQ(500u * 2, play);
    // interpolated between the samples: 100, 100.5, 101, ...
    std::vector<int16_t> out = clock.TakeOutput();
    // The output is stereo, so out[4] is frame 2's left sample, at source position 1.0, and out[2
    // * 198] is frame 198, at position 99.
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(1, out[4]);
    EXPECT_EQ(99, out[2 * 198]);
    slow->Stop();

    // 8-bit unsigned and stereo sources land at their level and side
    const uint8_t bytes8[] = {192, 192, 192, 192};
    DirectSoundBuffer* b8 = NewBuffer(Format(1, 22050, 8), bytes8, 4, 0);
    const int16_t stereo[] = {8192, -8192, 8192, -8192};
    DirectSoundBuffer* b2 = NewBuffer(Format(2, 22050, 16), stereo, sizeof(stereo), 0);
    ASSERT_EQ(DS_OK, b8->Play(0, 0, DSBPLAY_LOOPING));
    ASSERT_EQ(DS_OK, b2->Play(0, 0, DSBPLAY_LOOPING));
    clock.Advance(10);
    out = clock.TakeOutput();
    EXPECT_EQ(16384 + 8192, out[0]);
    EXPECT_EQ(16384 - 8192, out[1]);

    // sums beyond full scale clip
    DirectSoundBuffer* loud = NewMono(std::vector<int16_t>(100, 30000), 0);
    ASSERT_EQ(DS_OK, loud->Play(0, 0, DSBPLAY_LOOPING));
    clock.Advance(10);
    out = clock.TakeOutput();
    EXPECT_EQ(32767, out[0]);

    // 50 Hz is refused, and b8 was created without DSBCAPS_CTRLFREQUENCY.
    EXPECT_EQ(DSERR_INVALIDPARAM, slow->SetFrequency(50));
    EXPECT_EQ(DSERR_CONTROLUNAVAIL, b8->SetFrequency(11025));
}

TEST_F(MixerTest, AMonoPrimaryFormatMixesBothSidesIntoOne)
{
    DirectSoundBuffer* primary = nullptr;
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, DS3DALG_DEFAULT};
    ASSERT_EQ(DS_OK, ds->CreateSoundBuffer(&desc, &primary));
    const WAVEFORMATEX mono = Format(1, 44100, 16);
    // Setting the primary format changes the clock's output rate and channel count.
    ASSERT_EQ(DS_OK, primary->SetFormat(&mono));
    EXPECT_EQ(44100, clock.GetFrequency());
    EXPECT_EQ(1, clock.GetChannels());
    WAVEFORMATEX got;
    EXPECT_EQ(DS_OK, primary->GetFormat(&got));
    EXPECT_EQ(44100u, got.nSamplesPerSec);
    EXPECT_EQ(1, got.nChannels);

    const int16_t stereo[] = {8000, 4000};
    DirectSoundBuffer* b = NewBuffer(Format(2, 44100, 16), stereo, sizeof(stereo), 0);
    ASSERT_EQ(DS_OK, b->Play(0, 0, DSBPLAY_LOOPING));
    clock.Advance(4);
    // Left 8000 and right 4000 mix into their mean, 6000, in each of the 4 frames.
    EXPECT_EQ((std::vector<int16_t>{6000, 6000, 6000, 6000}), clock.TakeOutput());

    // Three channels, 24 bits and 4000 Hz are each refused, and a refused format leaves the clock
    // at 44100 Hz.
    const WAVEFORMATEX bad[] = {Format(3, 22050, 16), Format(2, 22050, 24), Format(2, 4000, 16)};
    for (const WAVEFORMATEX& f : bad)
    {
        EXPECT_EQ(DSERR_BADFORMAT, primary->SetFormat(&f));
    }
    EXPECT_EQ(44100, clock.GetFrequency());
    primary->Release();
}

TEST_F(MixerTest, ConesAttenuateOutsideAndVelocitiesShiftThePitch)
{
    struct Case
    {
        const char* what;
        DSVECTOR cone;
        double gain;
    };
    // the source 10 ahead at its minimum distance; cone 90 inside, 270
    // outside, -600 mB outside
    const Case cases[] = {
        {"facing the listener", {0.0f, 0.0f, -1.0f}, 1.0},
        {"facing away", {0.0f, 0.0f, 1.0f}, 0.501},
        {"sideways, half way between the angles", {1.0f, 0.0f, 0.0f}, std::pow(10.0, -300.0 / 2000.0)},
    };
    // The inside half angle is 45 degrees and the outside half angle 135. Sideways is 90 degrees,
    // half way between, so it gets half of -600 mB.
    for (const Case& c : cases)
    {
        double left = -1.0, right = -1.0;
        PlayTone(DSBCAPS_CTRL3D, [&](DirectSoundBuffer* b) {
            DirectSound3DBuffer* b3 = nullptr;
            ASSERT_EQ(DS_OK, b->Get3DBuffer(&b3));
            DS3DBUFFER p = SoundMixer::Default3DBuffer();
            p.vPosition = {0.0f, 0.0f, 10.0f};
            p.flMinDistance = 10.0f;
            p.dwInsideConeAngle = 90;
            p.dwOutsideConeAngle = 270;
            p.vConeOrientation = c.cone;
            p.lConeOutsideVolume = -600;
            EXPECT_EQ(DS_OK, b3->SetAllParameters(&p, DS3D_IMMEDIATE));
            b3->Release();
        }, &left, &right);
        EXPECT_NEAR(c.gain, left, 0.01 * c.gain) << c.what;
        EXPECT_NEAR(c.gain, right, 0.01 * c.gain) << c.what;
    }

    // moving away at the speed of sound halves the pitch; head-relative
    // sources ignore where the listener is
    struct Motion
    {
        const char* what;
        DSVECTOR position;
        DSVECTOR velocity;
        uint32_t mode;
        uint32_t framesPlayed;
    };
    const Motion motions[] = {
        {"still", {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f}, DS3DMODE_NORMAL, 1000},
        {"away", {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 343.0f}, DS3DMODE_NORMAL, 500},
        {"across", {0.0f, 0.0f, 10.0f}, {343.0f, 0.0f, 0.0f}, DS3DMODE_NORMAL, 1000},
        {"away, no 3D", {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 343.0f}, DS3DMODE_DISABLE, 1000},
        {"away, head-relative", {0.0f, 10.0f, 0.0f}, {0.0f, 343.0f, 0.0f}, DS3DMODE_HEADRELATIVE, 500},
    };
    // 343 is the speed of sound, and moving away at it halves the rate. Motion across the line of
    // sight does not shift the pitch, and DS3DMODE_DISABLE ignores velocity. A head-relative
    // source at (0, 10, 0) moving along +y still recedes.
    for (const Motion& m : motions)
    {
        DirectSoundBuffer* b = NewMono(std::vector<int16_t>(22050, 100), DSBCAPS_CTRL3D);
        DirectSound3DBuffer* b3 = nullptr;
        ASSERT_EQ(DS_OK, b->Get3DBuffer(&b3));
        DS3DBUFFER p = SoundMixer::Default3DBuffer();
        p.vPosition = m.position;
        p.vVelocity = m.velocity;
        p.dwMode = m.mode;
        ASSERT_EQ(DS_OK, b3->SetAllParameters(&p, DS3D_IMMEDIATE));
        b3->Release();
        ASSERT_EQ(DS_OK, b->Play(0, 0, 0));
        clock.Advance(1000);
        uint32_t play = 0;
        b->GetCurrentPosition(&play, nullptr);
        // The cursor is in bytes, two per mono 16-bit frame. The tolerance of 2 allows one frame
        // of rounding.
        EXPECT_NEAR(double(m.framesPlayed * 2), double(play), 2.0) << m.what;
        b->Stop();
    }
}

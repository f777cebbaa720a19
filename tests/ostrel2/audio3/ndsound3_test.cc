/*
 * Tests how a sound file becomes a static buffered sound with several duplicate buffers, one per
 * track, and how frames of the test clock drive playback. StartSound takes a free track while one
 * is left and restarts a busy one after that. Stop and Rewind act on one track or on all of them.
 * Instances of the same file share the first instance's resource and settings. An Ogg file is
 * decoded whole into the buffer.
 */
#include "audio3/coggfile.h"
#include "dsoundtest.h"
#include "support/oggencoder.h"

#include <set>

using namespace wavebytes;

TEST_F(DSoundTest, AShortWaveGetsTheSmallestBufferPaddedWithSilence)
{
    // Each case gives a wave file's bits per sample and data length, and the byte its padding is
    // filled with.
    struct Case
    {
        const char* file;
        int bits;
        int dataBytes;
        // 8-bit PCM samples are unsigned, so their silence is 128; 16-bit silence is 0.
        char silence;
    };
    const Case cases[] = {
        {"pcm16.wav", 16, 100, 0},
        {"pcm8.wav", 8, 100, char(128)},
        {"empty.wav", 16, 0, 0},
    };
    for (const Case& c : cases)
    {
        Write(c.file, Riff(Chunk("fmt ", Format(1, 1, 22050, uint32_t(c.bits))) + Chunk("data", Pattern(c.dataBytes))));
        nDSound3* sound = NewSound(std::string("home:") + c.file);
        CBufferedSound* s = sound->GetSoundResource()->GetStaticSound();
        ASSERT_TRUE(s) << c.file;
        EXPECT_FALSE(sound->GetSoundResource()->GetStreamingSound());
        // The buffer size is 150 whatever the data length. The 100-byte cases get 50 bytes of
        // padding and the empty file gets 150.
        EXPECT_EQ(150u, s->GetBufferSize()) << c.file;
        // Five buffers are expected although SetNumTracks is never called.
        EXPECT_EQ(5u, s->GetNumBuffers()) << c.file;
        const std::string want = Pattern(c.dataBytes) + std::string(size_t(150 - c.dataBytes), c.silence);
        // the duplicates share the one fill
        for (uint32_t i = 0; i < s->GetNumBuffers(); i++)
        {
            EXPECT_EQ(want, ContentsOf(s->GetBuffer(i))) << c.file << " buffer " << i;
        }
        // Index 5 is one past the fifth buffer and gives nullptr.
        EXPECT_EQ(nullptr, s->GetBuffer(5));
    }
}

TEST_F(DSoundTest, TheSixthStartOfAFiveTrackSoundRestartsOneTrack)
{
    Write("shot.wav", PcmMono16(Pattern(20000)));
    // Looping keeps every started track playing across the frames that follow.
    nDSound3* shot = NewSound("home:shot.wav", [](nDSound3* s) { s->SetLooping(true); });
    CBufferedSound* s = shot->GetSoundResource()->GetStaticSound();
    for (int i = 0; i < 5; i++)
    {
        Frame(100, [&] { server->StartSound(shot); });
        EXPECT_EQ(i, shot->GetBufferIndex()) << "a free track first";
    }
    Frame(100);
    std::vector<uint32_t> before;
    for (uint32_t i = 0; i < 5; i++)
    {
        ASSERT_TRUE(s->IsBufferPlaying(i));
        // The cursor is a byte offset, and 16-bit mono moves 200 bytes per Frame(100). Track 0,
        // started five frames back, reads 1000.
        before.push_back(PlayCursorOf(s->GetBuffer(i)));
        // buffer i started (5 - i) frames of 100 ago
        EXPECT_EQ(uint32_t(5 - i) * 200, before.back());
    }
    // Frame(0) runs the start without advancing playback, so the restarted track reads 0 and the
    // others keep their cursors.
    Frame(0, [&] { server->StartSound(shot); });
    // Only the range of the restarted track is pinned, not which track it is.
    const int restarted = shot->GetBufferIndex();
    ASSERT_GE(restarted, 0);
    ASSERT_LT(restarted, 5);
    for (uint32_t i = 0; i < 5; i++)
    {
        EXPECT_TRUE(s->IsBufferPlaying(i));
        EXPECT_EQ(int(i) == restarted ? 0u : before[i], PlayCursorOf(s->GetBuffer(i))) << i;
    }
}

TEST_F(DSoundTest, TheTracksOfASoundStopAndRewindOneOrAll)
{
    Write("shot.wav", PcmMono16(Pattern(20000)));
    nDSound3* shot = NewSound("home:shot.wav", [](nDSound3* s) { s->SetLooping(true); });
    CBufferedSound* s = shot->GetSoundResource()->GetStaticSound();
    for (int i = 0; i < 5; i++)
    {
        Frame(100, [&] { server->StartSound(shot); });
    }
    Frame(100);
    ASSERT_TRUE(s->IsSoundPlaying());

    // one track: only that one stops or starts over; a track out of range
    // is refused
    EXPECT_EQ(platform::S_OK, s->Stop(1));
    EXPECT_EQ(platform::S_OK, s->Rewind(2));
    // Index 5 is past the five tracks, so Stop and Rewind refuse it with E_INVALIDARG.
    EXPECT_EQ(platform::E_INVALIDARG, s->Stop(5));
    EXPECT_EQ(platform::E_INVALIDARG, s->Rewind(5));
    EXPECT_FALSE(s->IsBufferPlaying(5));
    EXPECT_FALSE(s->IsBufferPlaying(1));
    EXPECT_EQ(0u, PlayCursorOf(s->GetBuffer(2)));
    // Track 0 is untouched by the stop of 1 and the rewind of 2 and still reads 5 × 200 bytes.
    EXPECT_EQ(1000u, PlayCursorOf(s->GetBuffer(0)));

    // all tracks: every one at its start, still playing, then every one stopped
    EXPECT_EQ(platform::S_OK, s->RewindAll());
    for (uint32_t i = 0; i < 5; i++)
    {
        EXPECT_EQ(0u, PlayCursorOf(s->GetBuffer(i))) << i;
        // RewindAll moves cursors but keeps each track's playing state, so track 1, stopped above,
        // stays stopped.
        EXPECT_EQ(1 != i, s->IsBufferPlaying(i)) << i;
    }
    EXPECT_EQ(platform::S_OK, s->StopAll());
    EXPECT_FALSE(s->IsSoundPlaying());
    // This frame would move any cursor still running, so the zeros below show that StopAll stopped
    // them all.
    Frame(100);
    for (uint32_t i = 0; i < 5; i++)
    {
        EXPECT_EQ(0u, PlayCursorOf(s->GetBuffer(i))) << "a stopped track stays where it is: " << i;
    }
}

TEST_F(DSoundTest, InstancesOfOneFileShareTheResourceTheFirstOneMade)
{
    Write("engine.wav", PcmMono16(Pattern(4000)));
    nDSound3* first = NewSound("home:engine.wav", [](nDSound3* s) {
        s->SetNumTracks(2);
        s->SetAmbient(true);
        s->SetLooping(true);
    });
    // The seven tracks asked for here are ignored; the shared resource keeps the first instance's
    // two.
    nDSound3* second = NewSound("home:engine.wav", [](nDSound3* s) { s->SetNumTracks(7); });
    nDSoundResource* rsrc = first->GetSoundResource();
    ASSERT_EQ(rsrc, second->GetSoundResource());
    EXPECT_EQ(2, rsrc->GetNumTracks());
    EXPECT_TRUE(rsrc->GetAmbient());
    EXPECT_EQ(2u, rsrc->GetStaticSound()->GetNumBuffers());
    EXPECT_EQ(1, resourceServer->GetNumResources(nResource::SoundResource));

    // Both instances are made ambient so they can start on the resource, which was built without
    // 3D control.
    second->SetAmbient(true);
    Frame(10, [&] {
        server->StartSound(first);
        server->StartSound(second);
    });
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    // Each instance takes its own track of the two.
    EXPECT_NE(first->GetBufferIndex(), second->GetBufferIndex());

    // the resource has no 3D control, so the second cannot play in 3D
    second->SetAmbient(false);
    testing::internal::CaptureStdout();
    Frame(10, [&] {
        server->StopSound(second);
        server->StartSound(second);
    });
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("nDSoundServer3: failed to start 3D sound 'home:engine.wav'")) << log;
    EXPECT_FALSE(second->IsPlaying());
    EXPECT_TRUE(first->IsPlaying());

    // the resource goes with the last instance
    second->Release();
    // The instance is dropped from the fixture's list after it is released here.
    sounds.pop_back();
    EXPECT_EQ(1, resourceServer->GetNumResources(nResource::SoundResource));
    first->Release();
    sounds.pop_back();
    EXPECT_EQ(0, resourceServer->GetNumResources(nResource::SoundResource));
}

TEST_F(DSoundTest, AStaticOggSoundIsDecodedWhole)
{
    oggencoder::Tone tone;
    tone.channels = 1;
    tone.rate = 22050;
    // 30000 frames of 16-bit mono make the 60000 bytes read and checked below.
    tone.frames = 30000;
    Write("tone.ogg", oggencoder::Encode(tone));
    // The load's and the open's output is captured and thrown away.
    testing::internal::CaptureStdout();
    nDSound3* sound = NewSound("home:tone.ogg");
    COggFile ogg;
    ASSERT_TRUE(ogg.Open("home:tone.ogg"));
    testing::internal::GetCapturedStdout();
    std::string decoded(60000, '\0');
    // A separate COggFile decodes the same file as the reference for the buffer contents.
    ASSERT_EQ(60000, ogg.Read(&decoded[0], 60000));
    CBufferedSound* s = sound->GetSoundResource()->GetStaticSound();
    EXPECT_EQ(60000u, s->GetBufferSize());
    EXPECT_EQ(decoded, ContentsOf(s->GetBuffer(0)));

    // a one-shot plays once and then no longer plays
    Frame(10, [&] { server->StartSound(sound); });
    // After 10 + 29000 frames the 30000-frame sound still plays; after 1000 more it has ended.
    Frame(29000);
    EXPECT_TRUE(sound->IsPlaying());
    Frame(1000);
    EXPECT_FALSE(sound->IsPlaying());
}

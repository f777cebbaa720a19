#include "dsoundtest.h"

using namespace wavebytes;

namespace
{
/// frames of one audio frame: 0.05 s
const long FrameFrames = 1103;

class StreamTest : public DSoundTest
{
protected:
    nDSound3* NewStream(const std::string& file, bool looping)
    {
        return NewSound(file, [&](nDSound3* s) {
            s->SetStreaming(true);
            s->SetLooping(looping);
            s->SetAmbient(true);
            s->SetCategory(nAudioServer3::Music);
        });
    }

    /// a stream of the data, not looping, started and played for 50 frames:
    /// refills have written over the ring's start
    nDSound3* PlayedStream(const std::string& data)
    {
        Write("music.wav", PcmMono16(data));
        nDSound3* music = NewStream("home:music.wav", false);
        Frame(0, [&] { server->StartSound(music); });
        for (int i = 0; i < 50; i++)
        {
            Frame(FrameFrames);
        }
        return music;
    }
};
}

TEST_F(StreamTest, AStreamWithoutLoopingPlaysTheFileOnceThenStops)
{
    struct Case
    {
        int fileBytes;
        int refills;
        uint32_t silentBlocks;
    };
    // the ring holds 131072 bytes; the play cursor moves 2206 bytes a frame
    const Case cases[] = {
        // all of it in the first fill; the first refill is silence and stops
        {44100, 1, 0},
        // the first refill ends the file, two more are silence
        {150000, 3, 2},
    };
    for (const Case& c : cases)
    {
        const std::string data = Pattern(c.fileBytes);
        const std::string file = "s" + std::to_string(c.fileBytes) + ".wav";
        Write(file, PcmMono16(data));
        nDSound3* music = NewStream("home:" + file, false);
        CStreamedSound* stream = music->GetSoundResource()->GetStreamingSound();
        ASSERT_TRUE(stream);
        EXPECT_FALSE(music->GetSoundResource()->GetStaticSound());
        EXPECT_EQ(131072u, stream->GetBufferSize());
        EXPECT_EQ(32768u, stream->GetBlockSize());
        EXPECT_EQ(131072, music->GetSoundResource()->GetByteSize());

        clock.TakeOutput();
        Frame(0, [&] { server->StartSound(music); });
        EXPECT_EQ(0, music->GetBufferIndex());
        const std::string first = ContentsOf(stream->GetBuffer(0));
        const size_t inFirst = size_t(std::min(c.fileBytes, 131072));
        EXPECT_EQ(data.substr(0, inFirst), first.substr(0, inFirst)) << c.fileBytes;
        EXPECT_EQ(std::string(131072 - inFirst, '\0'), first.substr(inFirst)) << c.fileBytes;

        int refills = 0;
        int frames = 0;
        uint32_t offset = stream->GetNextWriteOffset();
        while (music->IsPlaying() && frames < 200)
        {
            Frame(FrameFrames);
            frames++;
            if (stream->GetNextWriteOffset() != offset)
            {
                refills++;
                offset = stream->GetNextWriteOffset();
            }
        }
        EXPECT_EQ(c.refills, refills) << c.fileBytes;
        EXPECT_EQ(c.silentBlocks, stream->GetSilentBlocks()) << c.fileBytes;
        EXPECT_FALSE(stream->IsBufferPlaying(0)) << c.fileBytes;
        // it stopped only after the file had played: its bytes came out
        // once, then silence
        EXPECT_GE(stream->GetPlayProgress(), uint64_t(c.fileBytes));
        Frame(FrameFrames);
        const std::string out = TakeLeftBytes();
        ASSERT_GT(out.size(), data.size());
        EXPECT_EQ(data, out.substr(0, data.size())) << c.fileBytes;
        EXPECT_EQ(std::string(out.size() - data.size(), '\0'), out.substr(data.size())) << c.fileBytes;
        Frame(0, [&] { server->StopSound(music); });
    }
}

TEST_F(StreamTest, ALoopingStreamRepeatsTheFileExactly)
{
    for (int fileBytes : {44100, 100000, 200000})
    {
        const std::string data = Pattern(fileBytes);
        const std::string file = "l" + std::to_string(fileBytes) + ".wav";
        Write(file, PcmMono16(data));
        nDSound3* music = NewStream("home:" + file, true);
        clock.TakeOutput();
        Frame(0, [&] { server->StartSound(music); });
        // eight seconds: many refills and several rewinds
        for (int i = 0; i < 160; i++)
        {
            Frame(FrameFrames);
        }
        EXPECT_TRUE(music->IsPlaying()) << fileBytes;
        const std::string out = TakeLeftBytes();
        ASSERT_EQ(size_t(160 * FrameFrames * 2), out.size());
        std::string want;
        while (want.size() < out.size())
        {
            want += data;
        }
        want.resize(out.size());
        EXPECT_TRUE(want == out) << fileBytes << ": first difference at byte "
                                 << std::mismatch(want.begin(), want.end(), out.begin()).first - want.begin();
        Frame(0, [&] { server->StopSound(music); });
        EXPECT_FALSE(music->IsPlaying());
    }
}

TEST_F(StreamTest, ALoopingStreamOfAnEmptyFileStops)
{
    Write("empty.wav", PcmMono16(""));
    nDSound3* music = NewStream("home:empty.wav", true);
    Frame(0, [&] { server->StartSound(music); });
    EXPECT_TRUE(music->IsPlaying());
    // the first refill finds nothing even after a rewind
    for (int i = 0; i < 60 && music->IsPlaying(); i++)
    {
        Frame(FrameFrames);
    }
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(music->GetSoundResource()->GetStreamingSound()->IsFillingWithSilence());
}

TEST_F(StreamTest, RefillsWaitForTheirIntervalUnlessTimeGoesBack)
{
    Write("long.wav", PcmMono16(Pattern(400000)));
    nDSound3* music = NewStream("home:long.wav", true);
    CStreamedSound* stream = music->GetSoundResource()->GetStreamingSound();
    Frame(0, [&] { server->StartSound(music); });

    // the cursor enters the last block written: due
    clock.Advance(98304 / 2);
    EXPECT_TRUE(stream->IsRefillDue());
    // time stands: no refill, however often the scene ends
    for (int i = 0; i < 3; i++)
    {
        Frame(0);
    }
    EXPECT_EQ(0u, stream->GetNextWriteOffset());
    // just 0.02 s later: still waiting
    time += 0.02;
    Frame(0);
    EXPECT_EQ(0u, stream->GetNextWriteOffset());
    time += 0.001;
    Frame(0);
    EXPECT_EQ(32768u, stream->GetNextWriteOffset());
    EXPECT_FALSE(stream->IsRefillDue());

    // due again at once, but within the interval
    clock.Advance(32768 / 2);
    EXPECT_TRUE(stream->IsRefillDue());
    time += 0.01;
    Frame(0);
    EXPECT_EQ(32768u, stream->GetNextWriteOffset());
    // time going back counts as due, and says so
    time -= 5.0;
    testing::internal::CaptureStdout();
    Frame(0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(65536u, stream->GetNextWriteOffset());
    EXPECT_NE(std::string::npos, log.find("nDSoundServer3: the time went back from")) << log;
    EXPECT_NE(std::string::npos, log.find("streams are refilled now")) << log;
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(StreamTest, ALostStreamStartsOverFromTheFile)
{
    const std::string data = Pattern(200000);
    nDSound3* music = PlayedStream(data);
    CStreamedSound* stream = music->GetSoundResource()->GetStreamingSound();
    ASSERT_NE(0u, stream->GetNextWriteOffset());
    clock.LoseBuffers();
    Frame(FrameFrames);
    EXPECT_FALSE(music->IsPlaying());

    Frame(0, [&] { server->StartSound(music); });
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(0u, stream->GetNextWriteOffset());
    EXPECT_EQ(data.substr(0, 131072), ContentsOf(stream->GetBuffer(0)));
    clock.TakeOutput();
    Frame(FrameFrames);
    EXPECT_EQ(data.substr(0, FrameFrames * 2), TakeLeftBytes());
}

TEST_F(StreamTest, RewindingAllOfAStreamStartsItOverFromTheFile)
{
    // not periodic in the ring's size: a refill differs from the first fill
    std::string data = Pattern(200000);
    for (size_t k = 0; k < data.size(); k++)
    {
        data[k] = char(data[k] + char(k / 4099));
    }
    nDSound3* music = PlayedStream(data);
    CStreamedSound* stream = music->GetSoundResource()->GetStreamingSound();
    Frame(0, [&] { server->StopSound(music); });
    ASSERT_NE(0u, stream->GetNextWriteOffset());
    ASSERT_FALSE(data.substr(0, 131072) == ContentsOf(stream->GetBuffer(0))) << "refills wrote over the start";

    platform::HRESULT hr = platform::E_FAIL;
    Frame(0, [&] {
        hr = stream->RewindAll();
        // the next fill reads the file from its first byte
        stream->FillBuffer(stream->GetBuffer(0), false);
    });
    EXPECT_EQ(platform::S_OK, hr);
    EXPECT_EQ(0u, stream->GetPlayProgress());
    EXPECT_EQ(0u, stream->GetSilentBlocks());
    EXPECT_TRUE(data.substr(0, 131072) == ContentsOf(stream->GetBuffer(0))) << "the file's start again";
}

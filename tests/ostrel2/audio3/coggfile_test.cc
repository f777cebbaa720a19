#include "audiotest.h"
#include "audio3/coggfile.h"
#include "support/oggencoder.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
int16_t SampleAt(const std::vector<char>& block, int index)
{
    int16_t v;
    memcpy(&v, block.data() + 2 * index, 2);
    return v;
}

bool AllZero(const std::vector<char>& block, size_t from)
{
    for (size_t i = from; i < block.size(); i++)
    {
        if (block[i])
        {
            return false;
        }
    }
    return true;
}

/// opens without the decoder's report in the test output
bool OpenQuietly(COggFile& ogg, const char* name)
{
    testing::internal::CaptureStdout();
    const bool ok = ogg.Open(name);
    testing::internal::GetCapturedStdout();
    return ok;
}

/// every byte up to the first read that delivers nothing, in reads of the
/// given size
std::string ReadAll(COggFile& ogg, int blockSize)
{
    std::string all;
    std::vector<char> block(static_cast<size_t>(blockSize));
    for (;;)
    {
        const int got = ogg.Read(block.data(), blockSize);
        if (got <= 0)
        {
            return all;
        }
        all.append(block.data(), size_t(got));
    }
}
}

TEST_F(AudioTest, OggReadsFullBlocksThenPaddingThenOneSilentBlock)
{
    oggencoder::Tone tone;
    tone.frames = 20000;
    tone.title = "Kryvane";
    Write("music/tone.ogg", oggencoder::Encode(tone));

    COggFile ogg;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(ogg.Open("home:music/tone.ogg"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("COggFile::Open:TITLE=Kryvane\n")) << out;
    EXPECT_NE(std::string::npos, out.find("COggFile::Open:\nBitstream is 2 channel, 44100Hz\n")) << out;
    EXPECT_NE(std::string::npos, out.find("COggFile::Open:Encoded by: ")) << out;

    const platform::WAVEFORMATEX* f = ogg.GetFormat();
    EXPECT_EQ(platform::WAVE_FORMAT_PCM, f->wFormatTag);
    EXPECT_EQ(2, f->nChannels);
    EXPECT_EQ(44100u, f->nSamplesPerSec);
    EXPECT_EQ(176400u, f->nAvgBytesPerSec);
    EXPECT_EQ(4, f->nBlockAlign);
    EXPECT_EQ(16, f->wBitsPerSample);
    EXPECT_EQ(0, f->cbSize);
    // the whole decoded stream, so that a sound loaded whole holds all of it
    EXPECT_EQ(20000 * 4, ogg.GetSize());

    // 8192 stereo frames per block: 2 full blocks, then 3616 frames and
    // silence, then one block of silence, then nothing
    std::vector<char> block(32768);
    for (int i = 0; i < 2; i++)
    {
        ASSERT_EQ(32768, ogg.Read(block.data(), 32768));
        // the tone at half scale, the second channel in opposite phase
        int peak = 0;
        for (int k = 0; k < 16384; k += 2)
        {
            const int left = SampleAt(block, k);
            const int right = SampleAt(block, k + 1);
            peak = std::max(peak, std::abs(left));
            EXPECT_LT(std::abs(left + right), 2000) << "frame " << k / 2;
        }
        EXPECT_NEAR(16383, peak, 2500);
    }
    const size_t tail = size_t(20000 - 2 * 8192) * 4;
    ASSERT_EQ(32768, ogg.Read(block.data(), 32768));
    EXPECT_FALSE(AllZero(std::vector<char>(block.begin() + long(tail) - 64, block.begin() + long(tail)), 0));
    EXPECT_TRUE(AllZero(block, tail));
    memset(block.data(), 0x55, block.size());
    ASSERT_EQ(32768, ogg.Read(block.data(), 32768));
    EXPECT_TRUE(AllZero(block, 0));
    EXPECT_EQ(0, ogg.Read(block.data(), 32768));
    EXPECT_EQ(0, ogg.Read(block.data(), 32768));
}

TEST_F(AudioTest, OggResetDecodesBitIdentically)
{
    oggencoder::Tone tone;
    tone.channels = 1;
    tone.rate = 22050;
    tone.frames = 30000;
    const std::string bytes = oggencoder::Encode(tone);
    Write("mono.ogg", bytes);
    Write("src/mono.ogg", bytes);
    PackSources();

    COggFile ogg;
    ASSERT_TRUE(OpenQuietly(ogg, "home:mono.ogg"));
    EXPECT_EQ(60000, ogg.GetSize());
    const std::string first = ReadAll(ogg, 4096);
    // the padded last block and the silent block after it
    ASSERT_EQ(size_t(61440 + 4096), first.size());
    EXPECT_EQ(std::string(5536, '\0'), first.substr(60000));

    // from the end, and from the middle of the stream
    ASSERT_TRUE(ogg.Reset());
    EXPECT_EQ(first, ReadAll(ogg, 4096));
    ASSERT_TRUE(ogg.Reset());
    std::vector<char> block(10000);
    ASSERT_EQ(10000, ogg.Read(block.data(), 10000));
    ASSERT_TRUE(ogg.Reset());
    EXPECT_EQ(first, ReadAll(ogg, 4096));

    // odd read sizes take whole frames until the stream ends
    ASSERT_TRUE(ogg.Reset());
    ASSERT_EQ(1000, ogg.Read(block.data(), 1001));
    EXPECT_EQ(first.substr(0, 1000), std::string(block.data(), 1000));

    // the same file in an archive
    COggFile packed;
    ASSERT_TRUE(OpenQuietly(packed, "home:data/mono.ogg"));
    EXPECT_EQ(60000, packed.GetSize());
    EXPECT_EQ(first, ReadAll(packed, 4096));
}

TEST_F(AudioTest, OggSizeIsTheDecodedLength)
{
    struct Case
    {
        int channels;
        long rate;
        long frames;
    };
    for (const Case& c : {Case{1, 8000, 1}, Case{1, 22050, 4095}, Case{2, 44100, 65536}, Case{3, 32000, 10001}})
    {
        oggencoder::Tone tone;
        tone.channels = c.channels;
        tone.rate = c.rate;
        tone.frames = c.frames;
        Write("size.ogg", oggencoder::Encode(tone));
        COggFile ogg;
        ASSERT_TRUE(OpenQuietly(ogg, "home:size.ogg"));
        const int size = int(c.frames) * c.channels * 2;
        EXPECT_EQ(size, ogg.GetSize()) << c.channels << " " << c.frames;
        // one read of exactly the size takes all of it; the next is the
        // silent one
        std::vector<char> block(static_cast<size_t>(size));
        ASSERT_EQ(size, ogg.Read(block.data(), size));
        EXPECT_EQ(size, ogg.Read(block.data(), size));
        EXPECT_TRUE(AllZero(block, 0)) << c.channels << " " << c.frames;
        EXPECT_EQ(0, ogg.Read(block.data(), size));
    }
}

TEST_F(AudioTest, BrokenOggFilesFailToOpenWithTheirReason)
{
    oggencoder::Tone tone;
    tone.frames = 5000;
    const std::string good = oggencoder::Encode(tone);
    // the page holding the identification header is 58 bytes long
    ASSERT_EQ(std::string("OggS"), good.substr(58, 4));
    std::string wrongCodec = good;
    wrongCodec[28 + 1] = 'V';  // "vorbis" in the first packet
    // fix the page checksum so that only the packet is wrong
    {
        ogg_page og;
        og.header = reinterpret_cast<unsigned char*>(&wrongCodec[0]);
        og.header_len = 28;
        og.body = reinterpret_cast<unsigned char*>(&wrongCodec[28]);
        og.body_len = 30;
        ogg_page_checksum_set(&og);
    }
    std::string corruptSetup = good;
    for (size_t i = 200; i < 260; i++)
    {
        corruptSetup[i] = char(corruptSetup[i] ^ 0x5a);
    }

    struct Case
    {
        const char* name;
        std::string bytes;
        const char* output;
    };
    const Case cases[] = {
        {"text", "RIFF....WAVEfmt not an ogg file",
         "COggFile::Open:Done.\nCOggFile::Open:Input does not appear to be an Ogg bitstream.\n"},
        {"long", std::string(5000, 'x'), "COggFile::Open:Input does not appear to be an Ogg bitstream.\n"},
        {"cutfirst", good.substr(0, 40),
         "COggFile::Open:Done.\nCOggFile::Open:Input does not appear to be an Ogg bitstream.\n"},
        {"wrongcodec", wrongCodec, "COggFile::Open:This Ogg bitstream does not contain Vorbis audio data.\n"},
        {"headersonly", good.substr(0, 100), "COggFile::Open:End of file before finding all Vorbis headers!\n"},
        // the lost page leaves a hole where the comment and setup packets were
        {"corruptsetup", corruptSetup, "COggFile::Open:Corrupt secondary header.  Exiting.\n"},
    };
    for (const Case& c : cases)
    {
        Write(std::string(c.name) + ".ogg", c.bytes);
        COggFile ogg;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(ogg.Open((std::string("home:") + c.name + ".ogg").c_str())) << c.name;
        EXPECT_EQ(c.output, testing::internal::GetCapturedStdout()) << c.name;
        EXPECT_FALSE(ogg.IsOpen());

        // the refused reader opens a good file afterwards
        Write("good.ogg", good);
        EXPECT_TRUE(OpenQuietly(ogg, "home:good.ogg")) << c.name;
        EXPECT_EQ(20000, ogg.GetSize());
    }

    COggFile missing;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(missing.Open("home:missing.ogg"));
    EXPECT_EQ("COggFile::Open:Cannot open file 'home:missing.ogg'.\n", testing::internal::GetCapturedStdout());
}

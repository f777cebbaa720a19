/*
 * Tests the wave reader nWavFile on loose files and on files inside an archive. It skips chunks
 * that are neither format nor data and reports the format as a WAVEFORMATEX, extra bytes included.
 * Data is delivered once, and Reset starts over. TryOpen refuses malformed files with one printed
 * reason, and cuts a data chunk that claims more bytes than the file holds. Open ends the program
 * instead of returning a refusal. ReadAll and FormatText turn what the reader gives into strings
 * to compare.
 */
#include "audiotest.h"
#include "audio3/nwavfile.h"

#include <cstring>
#include <vector>

using namespace wavebytes;

namespace
{
/// everything a reader delivers, in reads of the given size, until it
/// delivers nothing
std::string ReadAll(nAudioFile& file, int blockSize)
{
    std::string all;
    std::vector<char> block(size_t(blockSize), 0);
    for (;;)
    {
        // Reading stops at the first call that delivers nothing or fails.
        const int got = file.Read(block.data(), blockSize);
        if (got <= 0)
        {
            break;
        }
        // Only the bytes actually delivered are appended; the rest of the block is left out.
        all.append(block.data(), size_t(got));
    }
    return all;
}

std::string FormatText(const platform::WAVEFORMATEX* f)
{
    // The WAVEFORMATEX fields in their declaration order, separated by single spaces.
    return std::to_string(f->wFormatTag) + " " + std::to_string(f->nChannels) + " " +
           std::to_string(f->nSamplesPerSec) + " " + std::to_string(f->nAvgBytesPerSec) + " " +
           std::to_string(f->nBlockAlign) + " " + std::to_string(f->wBitsPerSample) + " " +
           std::to_string(f->cbSize);
}
}

TEST_F(AudioTest, PcmWaveGivesItsFormatAndDataOnce)
{
    const std::string data = Pattern(1000);
    // chunks the reader skips on its way to the format and the data
    Write("sounds/tone.wav", Riff(Chunk("junk", "odd") + Chunk("fmt ", Format(1, 1, 22050, 16)) +
                                  Chunk("LIST", "INFOISFT" + U32(4) + "test") + Chunk("data", data)) +
                                 Chunk("tail", "behind the RIFF chunk"));
    // The chunk behind the RIFF chunk is not read as data, so the size stays 1000.
    nWavFile wav;
    ASSERT_TRUE(wav.Open("home:sounds/tone.wav"));
    EXPECT_TRUE(wav.IsOpen());
    // Average bytes 44100 = 22050 × 2, and block align 2 = one channel of 2-byte samples.
    EXPECT_EQ("1 1 22050 44100 2 16 0", FormatText(wav.GetFormat()));
    EXPECT_EQ(1000, wav.GetSize());

    std::vector<char> buf(4096);
    ASSERT_EQ(1000, wav.Read(buf.data(), 4096));
    EXPECT_EQ(data, std::string(buf.data(), 1000));
    // Once all data has been read, a further read delivers 0.
    EXPECT_EQ(0, wav.Read(buf.data(), 4096));

    // again from the start, in pieces
    ASSERT_TRUE(wav.Reset());
    ASSERT_EQ(600, wav.Read(buf.data(), 600));
    EXPECT_EQ(data.substr(0, 600), std::string(buf.data(), 600));
    // A request larger than what is left gets only the 400 bytes remaining.
    ASSERT_EQ(400, wav.Read(buf.data(), 4096));
    EXPECT_EQ(data.substr(600), std::string(buf.data(), 400));
    EXPECT_EQ(0, wav.Read(buf.data(), 1));
    EXPECT_EQ(1000, wav.GetSize());

    wav.Close();
    EXPECT_FALSE(wav.IsOpen());
    // the reader opens the next file
    Write("sounds/short.wav", PcmMono16("ab"));
    // The same object opens another file after Close.
    ASSERT_TRUE(wav.Open("home:sounds/short.wav"));
    EXPECT_EQ("ab", ReadAll(wav, 7));
}

TEST_F(AudioTest, WaveInsideAnArchiveReadsLikeTheLooseFile)
{
    // large enough to need several refills of the reader's buffer
    const std::string data = Pattern(50001);
    // A stereo 16-bit file of 50001 data bytes.
    const std::string file = Riff(Chunk("fmt ", Format(1, 2, 44100, 16)) + Chunk("data", data));
    Write("src/sounds/music.wav", file);
    Write("loose.wav", file);
    PackSources();

    nWavFile loose;
    nWavFile packed;
    ASSERT_TRUE(loose.Open("home:loose.wav"));
    // The packed copy is opened under the data path PackSources gives it.
    ASSERT_TRUE(packed.Open("home:data/sounds/music.wav"));
    EXPECT_EQ(FormatText(loose.GetFormat()), FormatText(packed.GetFormat()));
    EXPECT_EQ(50001, packed.GetSize());
    EXPECT_EQ(data, ReadAll(loose, 4096));
    // A block size of 333 does not divide the data, so the last read is short.
    EXPECT_EQ(data, ReadAll(packed, 333));
    ASSERT_TRUE(packed.Reset());
    EXPECT_EQ(data, ReadAll(packed, 32768));
}

TEST_F(AudioTest, CompressedFormatsCarryTheirExtraBytes)
{
    // two extra bytes after the size field
    Write("adpcm.wav", Riff(Chunk("fmt ", Format(2, 1, 22050, 4) + U16(2) + "\x34\x12") + Chunk("data", "abcd")));
    nWavFile wav;
    ASSERT_TRUE(wav.Open("home:adpcm.wav"));
    const platform::WAVEFORMATEX* f = wav.GetFormat();
    // The size field of 2 shows up as cbSize.
    EXPECT_EQ("2 1 22050 0 0 4 2", FormatText(f));
    // The extra format bytes follow the WAVEFORMATEX directly.
    const unsigned char* extra = reinterpret_cast<const unsigned char*>(f) + sizeof(platform::WAVEFORMATEX);
    EXPECT_EQ(0x34, extra[0]);
    EXPECT_EQ(0x12, extra[1]);
    EXPECT_EQ("abcd", ReadAll(wav, 100));
    wav.Close();

    // a format chunk of only the 16 bytes has no extra bytes
    Write("float.wav", Riff(Chunk("fmt ", Format(3, 1, 8000, 32)) + Chunk("data", "wxyz")));
    ASSERT_TRUE(wav.Open("home:float.wav"));
    // A 16-byte format chunk gives cbSize 0. Average bytes 32000 = 8000 × 4, and block align 4
    // fits one 32-bit float sample.
    EXPECT_EQ("3 1 8000 32000 4 32 0", FormatText(wav.GetFormat()));
    EXPECT_EQ("wxyz", ReadAll(wav, 100));
}

TEST_F(AudioTest, BrokenWaveFilesAreRefusedWithTheirReason)
{
    const std::string fmt = Chunk("fmt ", Format(1, 1, 22050, 16));
    const std::string good = PcmMono16(Pattern(100));
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // shortfmt holds 14 of the 16 format bytes needed. bigfmt declares 200 bytes, past its RIFF
    // chunk. extra claims 40 extra bytes where the chunk has 2. datalast puts the data chunk
    // outside the RIFF chunk, where it is not found.
    const Case cases[] = {
        {"empty", "", "does not start with a RIFF chunk of form WAVE"},
        {"rifx", "RIFX" + good.substr(4), "does not start with a RIFF chunk of form WAVE"},
        {"avi", Chunk("RIFF", "AVI " + fmt), "does not start with a RIFF chunk of form WAVE"},
        {"nofmt", Riff(Chunk("data", "abcd")), "has no \"fmt \" chunk"},
        {"shortfmt", Riff(Chunk("fmt ", Format(1, 1, 22050, 16).substr(0, 14)) + Chunk("data", "abcd")),
         "has a \"fmt \" chunk of 14 bytes, at least 16 are needed"},
        {"bigfmt", Riff(Chunk("fmt ", Format(1, 1, 22050, 16), 200) + Chunk("data", "abcd")),
         "has a \"fmt \" chunk that runs past its RIFF chunk"},
        {"extra", Riff(Chunk("fmt ", Format(2, 1, 22050, 4) + U16(40) + "xy") + Chunk("data", "abcd")),
         "has 40 extra format bytes, more than its \"fmt \" chunk holds"},
        {"nodata", Riff(fmt + Chunk("LIST", "INFO")), "has no \"data\" chunk"},
        {"datalast", Riff(fmt) + Chunk("data", "abcd"), "has no \"data\" chunk"},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::string("home:bad/") + c.name + ".wav";
        Write(std::string("bad/") + c.name + ".wav", c.bytes);
        nWavFile wav;
        testing::internal::CaptureStdout();
        // Each refusal returns NotWave and prints exactly one line with the reason.
        EXPECT_EQ(nWavFile::NotWave, wav.TryOpen(name.c_str())) << c.name;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ("nWavFile: '" + name + "' " + c.reason + "\n", out) << c.name;
        EXPECT_FALSE(wav.IsOpen());
    }

    // the reader stays usable after a refusal
    Write("good.wav", good);
    nWavFile wav;
    testing::internal::CaptureStdout();
    EXPECT_EQ(nWavFile::NotWave, wav.TryOpen("home:bad/nodata.wav"));
    testing::internal::GetCapturedStdout();
    // A refusal leaves the same object able to open a good file.
    EXPECT_EQ(nWavFile::Opened, wav.TryOpen("home:good.wav"));
    EXPECT_EQ(Pattern(100), ReadAll(wav, 64));

    nWavFile missing;
    EXPECT_EQ(nWavFile::CannotOpen, missing.TryOpen("home:nothing.wav"));
    // Both a missing file and an unknown assign give CannotOpen.
    EXPECT_EQ(nWavFile::CannotOpen, missing.TryOpen("nosuchassign:x.wav"));
}

TEST_F(AudioTest, WaveDataPastTheFileEndIsCutToTheBytesThere)
{
    const std::string fmt = Chunk("fmt ", Format(1, 1, 22050, 16));
    const std::string good = PcmMono16(Pattern(100));
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string data;
        const char* note;
    };
    const Case cases[] = {
        // the copy stopped 10 bytes early: RIFF and data sizes both claim more
        {"truncated", good.substr(0, good.size() - 10), Pattern(90), "of 100 bytes, only 90"},
        {"bigdata", Riff(fmt + Chunk("data", "abcd", 5000)), "abcd", "of 5000 bytes, only 4"},
        // a writer that never came back to fill in the sizes
        {"unsized", Chunk("RIFF", "WAVE" + fmt + Chunk("data", "wxyz", 0xffffffffu), 0xffffffffu), "wxyz",
         "of 4294967295 bytes, only 4"},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::string("home:cut/") + c.name + ".wav";
        Write(std::string("cut/") + c.name + ".wav", c.bytes);
        nWavFile wav;
        testing::internal::CaptureStdout();
        ASSERT_EQ(nWavFile::Opened, wav.TryOpen(name.c_str())) << c.name;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ("nWavFile: '" + name + "' has a \"data\" chunk " + c.note + " are there; those are played\n", out)
            << c.name;
        // The size is the bytes present, not the size the chunk claims.
        EXPECT_EQ(int(c.data.size()), wav.GetSize()) << c.name;
        EXPECT_EQ(c.data, ReadAll(wav, 64)) << c.name;
        // a reset finds the same bytes, not the stored size
        ASSERT_TRUE(wav.Reset());
        EXPECT_EQ(c.data, ReadAll(wav, 7)) << c.name;
    }
}

TEST_F(AudioTest, WaveOpenEndsTheProgramOnABadFile)
{
    Write("short.wav", Riff(Chunk("fmt ", Format(1, 1, 22050, 16).substr(0, 14)) + Chunk("data", "abcd")));
    // Open prints TryOpen's reason and then its own message before the program ends.
    EXPECT_OSTREL_FATAL(nWavFile().Open("home:short.wav"),
                        "nWavFile: 'home:short.wav' has a \"fmt \" chunk of 14 bytes.*\n"
                        "nWavFile::Open\\(\\): not a wav file \\(home:short.wav\\)!");
    EXPECT_OSTREL_FATAL(nWavFile().Open("home:missing.wav"),
                        "nWavFile::Open\\(\\): failed to open file 'home:missing.wav'!");
}

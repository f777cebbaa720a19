#ifndef TESTS_OSTREL2_AUDIO3_AUDIOTEST_H
#define TESTS_OSTREL2_AUDIO3_AUDIOTEST_H
//------------------------------------------------------------------------------
//  A kernel with the archive file server ("home" is an empty folder), the
//  resource server and the audio classes, plus doubles: a sound that records
//  the calls it gets and says it plays while its flag is set, and an audio
//  server whose change flags a test can clear.
//------------------------------------------------------------------------------
#include "audio3/naudioserver3.h"
#include "audio3/nsound3.h"
#include "file/nopkfileserver.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceserver.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class nTestSound : public nSound3
{
public:
    void Start() override { this->calls += "start "; }
    void Stop() override
    {
        this->calls += "stop ";
        this->playing = false;
    }
    void Update() override { this->calls += "update "; }
    bool IsPlaying() override { return this->playing; }

    std::string calls;
    bool playing = false;
};

class nTestAudioServer : public nAudioServer3
{
public:
    void ClearChangedFlags()
    {
        for (int i = 0; i < NumCategorys; i++)
        {
            this->ClearMasterVolumeChanged(i);
        }
    }
};

class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// a path inside the home folder
    std::string At(const std::string& rel) const { return this->home + "/" + rel; }
    /// writes a file below the home folder
    void Write(const std::string& rel, const std::string& contents);
    /// packs home/src into home:data.opk and mounts it as home:data
    void PackSources();

    nKernelServer* ks = nullptr;
    nOpkFileServer* fs = nullptr;
    nResourceServer* resourceServer = nullptr;
    std::string home;
};

/// Bytes of wave files, written by code.
namespace wavebytes
{
inline std::string U16(uint32_t v)
{
    return std::string{char(v), char(v >> 8)};
}

inline std::string U32(uint32_t v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

/// a chunk with its stored size, padded to an even length
inline std::string Chunk(const char* id, const std::string& data, uint32_t size)
{
    std::string c = std::string(id, 4) + U32(size) + data;
    return (data.size() & 1) ? c + '\0' : c;
}

inline std::string Chunk(const char* id, const std::string& data)
{
    return Chunk(id, data, uint32_t(data.size()));
}

/// the 16 bytes every format record starts with
inline std::string Format(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits)
{
    const uint32_t align = channels * bits / 8;
    return U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
}

inline std::string Riff(const std::string& chunks)
{
    return Chunk("RIFF", "WAVE" + chunks);
}

/// bytes whose values differ along the data
inline std::string Pattern(int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
    {
        s += char((i * 13 + i / 256) & 0xff);
    }
    return s;
}

/// 16-bit mono 22050 Hz PCM with the given data
inline std::string PcmMono16(const std::string& data)
{
    return Riff(Chunk("fmt ", Format(1, 1, 22050, 16)) + Chunk("data", data));
}
}

#endif

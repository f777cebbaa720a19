#ifndef PLATFORM_SOUND_WAVEFORMAT_H
#define PLATFORM_SOUND_WAVEFORMAT_H
//------------------------------------------------------------------------------
//  The wave format record shared by the audio file readers and the sound
//  buffers: 18 bytes without gaps, exactly as a wave file's "fmt " chunk
//  stores them (little-endian, like the host), followed in memory by
//  cbSize extra bytes for formats that need them.
//------------------------------------------------------------------------------
#include <cstdint>

namespace platform
{
enum
{
    WAVE_FORMAT_PCM = 1,
};

#pragma pack(push, 1)
struct WAVEFORMATEX
{
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    /// bytes that follow the record
    uint16_t cbSize;
};
#pragma pack(pop)

static_assert(sizeof(WAVEFORMATEX) == 18, "the record has the file's layout");
}
#endif

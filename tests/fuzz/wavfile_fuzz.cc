//------------------------------------------------------------------------------
//  Fuzz target: wave files through nWavFile and its multimedia-file calls,
//  read the way the sound buffers read them (format and size, the data in
//  blocks, a reset and a second pass).
//------------------------------------------------------------------------------
#include "audio3/nwavfile.h"
#include "fuzztemp.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
nKernelServer* Kernel()
{
    static nKernelServer* ks = nullptr;
    static nLogHandler silent;
    if (!ks)
    {
        ks = new nKernelServer;
        ks->SetLogHandler(&silent);
    }
    return ks;
}

/// every byte the reader delivers, in blocks of the given size
int ReadAll(nWavFile& wav, std::vector<char>& block)
{
    int total = 0;
    for (;;)
    {
        const int got = wav.Read(block.data(), int(block.size()));
        if (got <= 0)
        {
            return total;
        }
        total += got;
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Kernel();
    static const std::string path = fuzztemp::InputPath("fuzz-wav", ".wav");
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
    {
        return 0;
    }
    fwrite(data, 1, size, f);
    fclose(f);

    nWavFile wav;
    if (nWavFile::Opened != wav.TryOpen(path.c_str()))
    {
        return 0;
    }
    const platform::WAVEFORMATEX* format = wav.GetFormat();
    // the extra bytes must be readable
    volatile unsigned sum = 0;
    const unsigned char* extra = reinterpret_cast<const unsigned char*>(format) + sizeof(platform::WAVEFORMATEX);
    for (int i = 0; i < format->cbSize; i++)
    {
        sum = sum + extra[i];
    }
    std::vector<char> block(4096);
    const int first = ReadAll(wav, block);
    if (first != wav.GetSize())
    {
        __builtin_trap();
    }
    if (wav.Reset())
    {
        std::vector<char> small(7);
        if (ReadAll(wav, small) != first)
        {
            __builtin_trap();
        }
    }
    wav.Close();
    return 0;
}

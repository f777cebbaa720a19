//------------------------------------------------------------------------------
//  Fuzz target: Ogg Vorbis files through COggFile, read the way the sound
//  buffers read them (format and size, blocks until the stream ends, a
//  reset and a few more blocks).
//------------------------------------------------------------------------------
#include "audio3/coggfile.h"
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

/// a tiny file may still decode to a lot of sound: the reads are capped
const int MaxBlocks = 64;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Kernel();
    static const std::string path = fuzztemp::InputPath("fuzz-ogg", ".ogg");
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
    {
        return 0;
    }
    fwrite(data, 1, size, f);
    fclose(f);

    COggFile ogg;
    if (!ogg.Open(path.c_str()))
    {
        return 0;
    }
    const platform::WAVEFORMATEX* format = ogg.GetFormat();
    if (ogg.GetSize() < 0 || (format->nBlockAlign > 0 && ogg.GetSize() % format->nBlockAlign != 0))
    {
        __builtin_trap();
    }
    // an odd block size, so reads end inside frames
    std::vector<char> block(8191);
    for (int i = 0; i < MaxBlocks && ogg.Read(block.data(), int(block.size())) > 0; i++)
    {
    }
    if (ogg.Reset())
    {
        for (int i = 0; i < 4 && ogg.Read(block.data(), 100) > 0; i++)
        {
        }
    }
    ogg.Close();
    return 0;
}

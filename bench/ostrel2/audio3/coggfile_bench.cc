//------------------------------------------------------------------------------
//  Ogg Vorbis decoding: 10 s of a 44.1 kHz stereo tone decoded whole through
//  COggFile in blocks of the given size (32768 is a streaming refill).
//  Reports how many seconds of sound one second decodes ("x_realtime").
//------------------------------------------------------------------------------
#include "audio3/coggfile.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "support/oggencoder.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
const long Rate = 44100;
const long Frames = 10 * Rate;

/// the encoded file, removed when the program ends
struct OggFile
{
    std::string path;
    ~OggFile()
    {
        if (!this->path.empty())
        {
            unlink(this->path.c_str());
        }
    }
};

const std::string& TonePath()
{
    static OggFile file;
    if (file.path.empty())
    {
        oggencoder::Tone tone;
        tone.rate = Rate;
        tone.frames = Frames;
        tone.quality = 0.5f;
        const std::string bytes = oggencoder::Encode(tone);
        file.path = "/tmp/bench-ogg-" + std::to_string(getpid()) + ".ogg";
        FILE* f = fopen(file.path.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    return file.path;
}
}

static void BM_DecodeOgg(benchmark::State& state)
{
    nKernelServer ks;
    // the decoder's report at every open stays out of the results
    nLogHandler silent;
    ks.SetLogHandler(&silent);
    const std::string& path = TonePath();
    const int blockSize = int(state.range(0));
    std::vector<char> block(static_cast<size_t>(blockSize));
    for (auto _ : state)
    {
        COggFile ogg;
        if (!ogg.Open(path.c_str()))
        {
            state.SkipWithError("the tone does not open");
            break;
        }
        while (ogg.Read(block.data(), blockSize) > 0)
        {
            benchmark::DoNotOptimize(block.data());
        }
        ogg.Close();
    }
    ks.SetLogHandler(nullptr);
    state.SetBytesProcessed(state.iterations() * Frames * 4);
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()) * double(Frames) / double(Rate), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeOgg)->Arg(4096)->Arg(32768)->Unit(benchmark::kMillisecond);

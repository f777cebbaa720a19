//------------------------------------------------------------------------------
//  Path mangling through nested assigns, and checksum throughput. The
//  in-memory checksum runs beside a raw program of our own: the textbook
//  loop of one table step per byte over the same variant; "ratio" is the
//  checksum's CPU time over the textbook loop's (below 1 is faster).
//------------------------------------------------------------------------------
#include "support/sidebyside.h"

#include "file/ncrc.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

// 100k mangles per iteration of "audio:" -> "proj:export/audio" -> home
static void BM_ManglePathNestedAssigns(benchmark::State& state)
{
    nKernelServer ks;
    nFileServer2* fs = nFileServer2::Instance();
    fs->SetAssign("proj", fs->GetAssign("home"));
    fs->SetAssign("export", "proj:export");
    fs->SetAssign("audio", "export:audio");
    const nString path("audio:music/track01.ogg");
    for (auto _ : state)
    {
        for (int i = 0; i < 100000; i++)
        {
            nString result = fs->ManglePath(path);
            benchmark::DoNotOptimize(result.Get());
        }
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ManglePathNestedAssigns)->Unit(benchmark::kMillisecond);

static void BM_CrcInMemory(benchmark::State& state)
{
    std::vector<uchar> data(size_t(state.range(0)));
    for (size_t i = 0; i < data.size(); i++)
    {
        data[i] = uchar(i * 131);
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(nCRC::Checksum(data.data(), uint(data.size())));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));

    // the textbook loop: polynomial 0x04C11DB7, most significant bit first
    uint table[256];
    for (uint i = 0; i < 256; i++)
    {
        uint crc = i << 24;
        for (int bit = 0; bit < 8; bit++)
        {
            crc = (crc & 0x80000000u) ? ((crc << 1) ^ 0x04C11DB7u) : (crc << 1);
        }
        table[i] = crc;
    }
    auto textbook = [&]() {
        uint crc = 0;
        for (uchar byte : data)
        {
            crc = table[(crc >> 24) ^ byte] ^ (crc << 8);
        }
        return crc;
    };
    if (textbook() != nCRC::Checksum(data.data(), uint(data.size())))
    {
        state.SkipWithError("the checksum differs from the textbook loop");
        return;
    }
    sidebyside::Report(
        state, [&] { benchmark::DoNotOptimize(nCRC::Checksum(data.data(), uint(data.size()))); },
        [&] { benchmark::DoNotOptimize(textbook()); }, 20);
}
BENCHMARK(BM_CrcInMemory)->Arg(1 << 20);

// the file server's checksum: open, read whole, CRC (the file stays cached)
static void BM_ChecksumFile(benchmark::State& state)
{
    nKernelServer ks;
    nFileServer2* fs = nFileServer2::Instance();
    const std::string path = std::string(fs->GetAssign("temp").Get()) + "ostrel_bench_crc_" +
                             std::to_string(getpid()) + ".bin";
    {
        std::vector<char> data(size_t(state.range(0)), 'x');
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(data.data(), 1, data.size(), f);
        fclose(f);
    }
    uint crc = 0;
    for (auto _ : state)
    {
        fs->Checksum(path.c_str(), crc);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    remove(path.c_str());
}
BENCHMARK(BM_ChecksumFile)->Arg(16 << 20);

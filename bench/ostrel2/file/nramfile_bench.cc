//------------------------------------------------------------------------------
//  RAM files: writing a block and publishing it, and reading it back in
//  chunks, by block size.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "file/nramfile.h"
#include "kernel/nkernelserver.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>
#include <vector>

// These declarations supply the n_init_ and n_new_ functions that OpenRamFiles passes to
// AddModule.
N_DECLARE_CLASS(nRamFileServer)
N_DECLARE_CLASS(nSharedMemory)

namespace
{
// Writes and reads both move this many bytes per call; both benchmarked sizes are multiples of it
// (64 << 10 is 16 chunks, 4 << 20 is 1024).
const int ChunkSize = 4096;

nFileServer2* OpenRamFiles(nKernelServer& ks)
{
    ks.AddModule("nsharedmemory", n_init_nSharedMemory, n_new_nSharedMemory);
    ks.AddModule("nramfileserver", n_init_nRamFileServer, n_new_nRamFileServer);
    // Both modules are added first, because the replacement server is named by its module name.
    ks.ReplaceFileServer("nramfileserver");
    return ks.GetFileServer();
}

void WriteBlock(nFileServer2* fs, const std::string& name, const std::vector<char>& data)
{
    nFile* f = fs->NewFileObject();
    // Each call reopens the same name, so every iteration writes the whole block again under one
    // name.
    f->Open(name.c_str(), "w");
    for (size_t pos = 0; pos < data.size(); pos += ChunkSize)
    {
        f->Write(data.data() + pos, ChunkSize);
    }
    // Close and Release sit inside the timed loop, so their cost is part of each write.
    f->Close();
    f->Release();
}
}

static void BM_RamFileWriteAndPublish(benchmark::State& state)
{
    nKernelServer ks;
    nFileServer2* fs = OpenRamFiles(ks);
    const std::vector<char> data(size_t(state.range(0)), 'x');
    // The process id gives each process its own file name.
    const std::string name = "bench-write-" + std::to_string(getpid());
    for (auto _ : state)
    {
        WriteBlock(fs, name, data);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RamFileWriteAndPublish)->Arg(64 << 10)->Arg(4 << 20);

static void BM_RamFileRead(benchmark::State& state)
{
    nKernelServer ks;
    nFileServer2* fs = OpenRamFiles(ks);
    const std::vector<char> data(size_t(state.range(0)), 'x');
    const std::string name = "bench-read-" + std::to_string(getpid());
    // The file is written once before the loop, so only opening, reading and closing are timed.
    WriteBlock(fs, name, data);
    std::vector<char> chunk(ChunkSize);
    for (auto _ : state)
    {
        nFile* f = fs->NewFileObject();
        f->Open(name.c_str(), "r");
        // Reading stops at the first call that returns zero or less; a 4 << 20 file takes 1024
        // full reads plus that last one.
        while (f->Read(chunk.data(), ChunkSize) > 0)
        {
        }
        f->Close();
        f->Release();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RamFileRead)->Arg(64 << 10)->Arg(4 << 20);

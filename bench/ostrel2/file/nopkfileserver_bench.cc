//------------------------------------------------------------------------------
//  Archive file server: lookups in a 10,000-file archive and the cost of
//  mounting it (header and table of contents only). The lookup runs beside a
//  raw hash map of our own from every file's full path to its entry;
//  "ratio" is the lookup's CPU time over the map's, "allocs_per_lookup" the
//  heap allocations of one lookup.
//------------------------------------------------------------------------------
#include "support/heapcount.h"
#include "support/sidebyside.h"

#include "file/nfile.h"
#include "file/nopkfileserver.h"
#include "kernel/nkernelserver.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

N_DECLARE_CLASS(nOpkFileServer)

namespace
{
std::string U32(uint32_t v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

std::string Block(const char* tag, const std::string& payload)
{
    return std::string{tag[3], tag[2], tag[1], tag[0]} + U32(uint32_t(payload.size())) + payload;
}

std::string Name(const std::string& name)
{
    return std::string{char(name.size()), char(name.size() >> 8)} + name;
}

const int NumDirs = 100;
const int FilesPerDir = 100;
const int FileSize = 16;

std::string DirName(int d)
{
    return "dir" + std::to_string(d);
}

std::string FileName(int f)
{
    return "file" + std::to_string(f) + ".dat";
}

/// 100 folders of 100 files of 16 bytes, root "<noname>"
std::string MakeArchive()
{
    std::string toc = Block("DIR_", Name("<noname>"));
    uint32_t offset = 0;
    for (int d = 0; d < NumDirs; d++)
    {
        toc += Block("DIR_", Name(DirName(d)));
        for (int f = 0; f < FilesPerDir; f++)
        {
            toc += Block("FILE", U32(offset) + U32(FileSize) + Name(FileName(f)));
            offset += FileSize;
        }
        toc += Block("DEND", "");
    }
    toc += Block("DEND", "");
    const std::string data(offset, 'x');
    return std::string("0KPO") + U32(4) + U32(uint32_t(12 + toc.size())) + toc + Block("DATA", data);
}

/// a kernel with the archive file server and the archive in a temp folder
struct Setup
{
    Setup()
    {
        char tmpl[] = "/tmp/opkbench-XXXXXX";
        folder = mkdtemp(tmpl);
        archive = folder + "/data.opk";
        std::ofstream(archive, std::ios::binary) << MakeArchive();
        ks = new nKernelServer;
        ks->AddModule("nopkfileserver", n_init_nOpkFileServer, n_new_nOpkFileServer);
        ks->ReplaceFileServer("nopkfileserver");
        fs = static_cast<nOpkFileServer*>(nFileServer2::Instance());
        fs->SetAssign("home", folder.c_str());
    }
    ~Setup()
    {
        delete ks;
        remove(archive.c_str());
        remove(folder.c_str());
    }

    /// absolute paths of a spread of files, in an order that jumps around
    std::vector<nString> Paths() const
    {
        std::vector<nString> paths;
        for (int i = 0; i < 1000; i++)
        {
            const int d = (i * 37) % NumDirs;
            const int f = (i * 61) % FilesPerDir;
            paths.push_back((folder + "/data/" + DirName(d) + "/" + FileName(f)).c_str());
        }
        return paths;
    }

    std::string folder;
    std::string archive;
    nKernelServer* ks;
    nOpkFileServer* fs;
};
}

static void BM_OpkMount(benchmark::State& state)
{
    Setup s;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(s.fs->MountOpkFile(s.folder.c_str(), s.archive.c_str()));
    }
    s.fs->RemoveOpkFile("*");
}
BENCHMARK(BM_OpkMount)->Unit(benchmark::kMicrosecond);

static void BM_OpkFindTocEntry(benchmark::State& state)
{
    Setup s;
    s.fs->MountOpkFile(s.folder.c_str(), s.archive.c_str());
    const std::vector<nString> paths = s.Paths();
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(s.fs->FindTocEntry(paths[i]));
        i = (i + 1) % paths.size();
    }

    const long allocsBefore = heapcount::Allocations().load();
    for (const nString& path : paths)
    {
        benchmark::DoNotOptimize(s.fs->FindTocEntry(path));
    }
    state.counters["allocs_per_lookup"] = double(heapcount::Allocations().load() - allocsBefore) / double(paths.size());

    std::unordered_map<std::string, nOpkTocEntry*> raw;
    for (const nString& path : paths)
    {
        raw.emplace(path.Get(), s.fs->FindTocEntry(path));
    }
    std::vector<std::string> rawPaths;
    for (const nString& path : paths)
    {
        rawPaths.push_back(path.Get());
    }
    size_t p = 0;
    size_t r = 0;
    sidebyside::Report(
        state,
        [&] {
            benchmark::DoNotOptimize(s.fs->FindTocEntry(paths[p]));
            p = (p + 1) % paths.size();
        },
        [&] {
            benchmark::DoNotOptimize(raw.find(rawPaths[r])->second);
            r = (r + 1) % rawPaths.size();
        },
        20000);
}
BENCHMARK(BM_OpkFindTocEntry);

static void BM_OpkOpenReadClose(benchmark::State& state)
{
    Setup s;
    s.fs->MountOpkFile(s.folder.c_str(), s.archive.c_str());
    const std::vector<nString> paths = s.Paths();
    char buf[FileSize];
    size_t i = 0;
    for (auto _ : state)
    {
        // the disk is tried first: this includes one failed stat and open
        nFile* file = s.fs->NewFileObject();
        file->Open(paths[i], "rb");
        benchmark::DoNotOptimize(file->Read(buf, FileSize));
        file->Close();
        file->Release();
        i = (i + 1) % paths.size();
    }
}
BENCHMARK(BM_OpkOpenReadClose);

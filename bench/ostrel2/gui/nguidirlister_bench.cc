//------------------------------------------------------------------------------
//  Listing a folder of 5,000 files into a directory lister (the file
//  server's directory object, the name filter, one line per entry) beside
//  a raw program of our own: opendir/readdir, the entry type from the
//  folder entry (a stat only where it does not tell), the same wildcard
//  filter, the names sorted into a vector of strings. "ratio" is the
//  lister's CPU time over the raw program's.
//------------------------------------------------------------------------------
#include "support/sidebyside.h"

#include "file/nfileserver2.h"
#include "gui/guipackage.h"
#include "gui/nguidirlister.h"
#include "kernel/nkernelserver.h"
#include "package/ostrel2package.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
const int numEntries = 5000;

/// the names of the folder's files matching the pattern, sorted
std::vector<std::string> RawListing(const std::string& folder, const char* pattern)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
    {
        return names;
    }
    while (dirent* ent = readdir(dir))
    {
        const char* name = ent->d_name;
        if ((0 == strcmp(name, ".")) || (0 == strcmp(name, "..")))
        {
            continue;
        }
        bool isDir = (DT_DIR == ent->d_type);
        if ((DT_UNKNOWN == ent->d_type) || (DT_LNK == ent->d_type))
        {
            struct stat st;
            const std::string full = folder + "/" + name;
            isDir = (0 == stat(full.c_str(), &st)) && S_ISDIR(st.st_mode);
        }
        if (!isDir && n_wildcard_match(name, pattern))
        {
            names.emplace_back(name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}
}

static void BM_DirListerFolder(benchmark::State& state)
{
    nKernelServer ks;
    ks.AddPackage(Ostrel2Package);
    ks.AddPackage(GuiPackage);
    const std::string folder = std::string(nFileServer2::Instance()->ManglePath("temp:").Get()) +
                               "/ostrel_bench_dirlister_" + std::to_string(getpid());
    mkdir(folder.c_str(), 0755);
    for (int i = 0; i < numEntries; i++)
    {
        char name[64];
        snprintf(name, sizeof(name), "/entry%05d.xml", i);
        FILE* f = fopen((folder + name).c_str(), "wb");
        if (f)
        {
            fclose(f);
        }
    }

    nGuiDirLister* lister = static_cast<nGuiDirLister*>(ks.New("nguidirlister", "/lister"));
    lister->SetDirectory(folder.c_str());
    lister->SetIgnoreSubDirs(true);
    lister->SetPattern("*.xml");
    for (auto _ : state)
    {
        lister->ReadDirectory();
    }
    state.SetItemsProcessed(state.iterations() * numEntries);

    if ((numEntries != lister->GetNumLines()) || (size_t(numEntries) != RawListing(folder, "*.xml").size()))
    {
        state.SkipWithError("the lister and the raw listing do not both list every file");
    }
    else
    {
        sidebyside::Report(
            state, [&] { lister->ReadDirectory(); },
            [&] { benchmark::DoNotOptimize(RawListing(folder, "*.xml").size()); }, 5);
    }
    lister->Release();
    for (int i = 0; i < numEntries; i++)
    {
        char name[64];
        snprintf(name, sizeof(name), "/entry%05d.xml", i);
        remove((folder + name).c_str());
    }
    rmdir(folder.c_str());
}
BENCHMARK(BM_DirListerFolder)->Unit(benchmark::kMillisecond);

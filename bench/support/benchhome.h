#ifndef BENCH_SUPPORT_BENCHHOME_H
#define BENCH_SUPPORT_BENCHHOME_H
//------------------------------------------------------------------------------
//  A temporary folder for a benchmark's world, with the home folder, the
//  user's data, runtime and configuration folders and TMPDIR pointed into
//  it, so that no benchmark touches the real user's files (the
//  single-instance lock follows the home folder). The caller removes it.
//------------------------------------------------------------------------------
#include <cstdlib>
#include <filesystem>

namespace benchhome
{
inline std::filesystem::path Make()
{
    char pattern[] = "/tmp/ostrel-bench-XXXXXX";
    const std::filesystem::path root = mkdtemp(pattern);
    setenv("HOME", root.c_str(), 1);
    for (const char* var : {"XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "TMPDIR"})
    {
        std::filesystem::create_directories(root / var);
        setenv(var, (root / var).c_str(), 1);
    }
    return root;
}
}
#endif

//------------------------------------------------------------------------------
//  main() of a fuzz target's replay program: feeds every file of the folders
//  (or the files) named on the command line to the target once, in name
//  order, so the ordinary build compiles each target and runs its seeds and
//  kept crash inputs. A target that finds a fault aborts, as under the
//  fuzzer; this program fails only on inputs it cannot read.
//------------------------------------------------------------------------------
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace
{
std::string g_temp;

void RemoveTemp()
{
    std::error_code ec;
    fs::remove_all(g_temp, ec);
}

/// A private temporary folder for what the targets write, gone at exit;
/// no window, sound device or GL context, as in the test programs.
bool IsolateRun()
{
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ostrel-seeds-XXXXXX";
    if (!mkdtemp(pattern.data()))
    {
        perror("cannot create a temporary folder");
        return false;
    }
    g_temp = pattern;
    // registered before any target runs, so it runs after their statics go
    atexit(RemoveTemp);
    setenv("TMPDIR", g_temp.c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("OSTREL_GFX_DEVICE", "null", 1);
    return true;
}

/// the files an argument names: itself, or the regular files below it
bool Collect(const char* arg, std::vector<fs::path>& files)
{
    std::error_code ec;
    if (fs::is_regular_file(arg, ec))
    {
        files.emplace_back(arg);
        return true;
    }
    if (!fs::is_directory(arg, ec))
    {
        fprintf(stderr, "'%s' is neither a file nor a folder\n", arg);
        return false;
    }
    const size_t first = files.size();
    for (fs::recursive_directory_iterator it(arg, ec), end; !ec && it != end; it.increment(ec))
    {
        if (it->is_regular_file(ec))
        {
            files.push_back(it->path());
        }
    }
    if (ec)
    {
        fprintf(stderr, "cannot list '%s': %s\n", arg, ec.message().c_str());
        return false;
    }
    std::sort(files.begin() + long(first), files.end());
    return true;
}

bool ReadFile(const fs::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: %s <seed folder or file>...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 1; i < argc; i++)
    {
        if (!Collect(argv[i], files))
        {
            return 1;
        }
    }
    if (files.empty())
    {
        fprintf(stderr, "no input files in the folders given\n");
        return 1;
    }
    if (!IsolateRun())
    {
        return 1;
    }
    for (const fs::path& file : files)
    {
        std::vector<uint8_t> bytes;
        if (!ReadFile(file, bytes))
        {
            fprintf(stderr, "cannot read '%s'\n", file.c_str());
            return 1;
        }
        printf("%s (%zu bytes)\n", file.c_str(), bytes.size());
        fflush(stdout);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    printf("%zu inputs replayed\n", files.size());
    return 0;
}

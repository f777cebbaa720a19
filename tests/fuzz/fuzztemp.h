#ifndef TESTS_FUZZ_FUZZTEMP_H
#define TESTS_FUZZ_FUZZTEMP_H
//------------------------------------------------------------------------------
//  The temporary folder of the fuzz programs: $TMPDIR, else /tmp. The seed
//  replay points TMPDIR at a folder of its own and removes it at exit.
//------------------------------------------------------------------------------
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace fuzztemp
{
inline std::string Folder()
{
    const char* tmp = getenv("TMPDIR");
    return (tmp && *tmp) ? tmp : "/tmp";
}

/// "<folder>/<stem>-<pid><extension>": one input file per process
inline std::string InputPath(const char* stem, const char* extension)
{
    return Folder() + "/" + stem + "-" + std::to_string(getpid()) + extension;
}
}
#endif

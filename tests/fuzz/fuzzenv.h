#ifndef TESTS_FUZZ_FUZZENV_H
#define TESTS_FUZZ_FUZZENV_H
//------------------------------------------------------------------------------
//  Shared pieces of the fuzz programs: a private temporary home (HOME,
//  TMPDIR and the XDG folders point into it, so nothing touches the real
//  user's files), input bytes written to a file there, a kernel whose log
//  stays quiet (or the engine test world with its servers), and the
//  object tree put back after each input.
//------------------------------------------------------------------------------
#include "fuzztemp.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "kernel/nroot.h"
#include "support/ostrel2/engineworld.h"
#include "xml/nstream.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace fuzzenv
{
/// the temporary home, made on first use (no trailing slash)
inline const std::string& Home()
{
    static const std::string home = [] {
        std::string pattern = fuzztemp::Folder() + "/ostrel-fuzz-XXXXXX";
        const char* dir = mkdtemp(pattern.data());
        if (!dir)
        {
            abort();
        }
        const std::string path = dir;
        setenv("HOME", path.c_str(), 1);
        setenv("TMPDIR", path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (path + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (path + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (path + "/cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (path + "/documents").c_str(), 1);
        return path;
    }();
    return home;
}

/// the bytes as the file name in the home folder; its full path
inline std::string WriteInput(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = Home() + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
    {
        abort();
    }
    if (size > 0 && fwrite(data, 1, size, f) != size)
    {
        abort();
    }
    fclose(f);
    return path;
}

/// drops ordinary output; a fatal error prints and aborts, so the fuzzer
/// keeps the input that caused it (the engine's own exit would not)
class QuietLog : public nLogHandler
{
public:
    void Print(const char*, va_list) override {}
    void Message(const char*, va_list) override {}
    void OutputDebug(const char*, va_list) override {}
    void Error(const char* msg, va_list args) override
    {
        vfprintf(stderr, msg, args);
        fputc('\n', stderr);
        abort();
    }
};

/// a kernel with a quiet log, made once (or the engine world's)
inline nKernelServer* Kernel()
{
    static nKernelServer* ks = [] {
        Home();
        if (nKernelServer* world = nKernelServer::InstanceOrNull())
        {
            return world;
        }
        nKernelServer* kernel = new nKernelServer;
        static QuietLog log;
        kernel->SetLogHandler(&log);
        return kernel;
    }();
    return ks;
}

/// what nXmlSpreadSheet::Open() treats as fatal on purpose (data files are
/// trusted): a file that is no XML, or a worksheet without a table
inline bool ReadableWorkbook(const std::string& path)
{
    TiXmlDocument doc;
    if (!nStream::LoadDocument(&doc, path.c_str()))
    {
        return false;
    }
    TiXmlElement* workbook = doc.FirstChildElement("Workbook");
    for (TiXmlElement* sheet = workbook ? workbook->FirstChildElement("Worksheet") : nullptr; sheet;
         sheet = sheet->NextSiblingElement("Worksheet"))
    {
        if (!sheet->FirstChildElement("Table"))
        {
            return false;
        }
    }
    return true;
}

/// The font library keeps a cache it never frees; the display's default
/// font fills it (LeakSanitizer reads this at exit)
extern "C" inline __attribute__((used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

/// The engine test world with these servers, made once: the log quiet,
/// the display open on the null device when there is a gfx server. A
/// program calls it before anything else of the engine.
inline engineworld::World& EngineWorld(std::initializer_list<nServerTable::Slot> slots)
{
    static engineworld::World* world = [slots] {
        Home();
        auto* w = new engineworld::World;
        w->SetKeepLog(false);
        w->Start(slots);
        static QuietLog log;
        w->Kernel()->SetLogHandler(&log);
        if (w->Gfx() && !w->OpenDisplay())
        {
            abort();
        }
        return w;
    }();
    return *world;
}

namespace detail
{
inline void Collect(nRoot* node, std::set<nRoot*>& nodes)
{
    nodes.insert(node);
    for (nRoot* c = node->GetHead(); c; c = c->GetSucc())
    {
        Collect(c, nodes);
    }
}
}

/// The first call remembers the object tree; later calls delete every
/// object that came since and make the root the working object again, so
/// one input cannot change what the next one meets.
inline void ResetTree()
{
    nKernelServer* ks = Kernel();
    static const std::set<nRoot*> keep = [ks] {
        std::set<nRoot*> nodes;
        detail::Collect(ks->GetRoot(), nodes);
        return nodes;
    }();
    ks->SetCwd(nullptr);
    std::vector<nRoot*> added;
    for (nRoot* node : keep)
    {
        for (nRoot* c = node->GetHead(); c; c = c->GetSucc())
        {
            if (!keep.count(c))
            {
                added.push_back(c);
            }
        }
    }
    for (nRoot* node : added)
    {
        // children die with their parent whatever their counts
        while (!node->Release())
        {
        }
    }
}
}

#endif

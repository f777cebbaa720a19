//------------------------------------------------------------------------------
//  Foundation server: one whole start-up and shut-down of the engine (kernel,
//  packages, archives, servers, start-up script) on a small data tree with
//  one archive. The log and lock files go to a temporary folder.
//
//  Program start: the start-up checks (instance lock, graphics and sound
//  probes), the engine's start and the world database opened, beside a raw
//  program of our own that makes one GL context on a hidden window and
//  opens Tcl and SQLite; "ratio" is the project's CPU time over the raw
//  program's.
//------------------------------------------------------------------------------
#include "support/benchhome.h"
#include "support/sidebyside.h"

#include <benchmark/benchmark.h>

#include "file/nfileserver2.h"
#include "foundation/server.h"
#include "kernel/nstartupchecker.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlserver.h"

#include <SDL.h>
#include <sqlite3.h>
#include <tcl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
void WriteFile(const fs::path& path, const std::string& contents)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

/// an archive "<noname>" with one file at its top
std::string OneFileOpk(const std::string& name, const std::string& contents)
{
    std::string toc;
    auto u32 = [](std::string& out, uint32_t v) {
        for (int i = 0; i < 4; i++)
        {
            out.push_back(char((v >> (8 * i)) & 0xff));
        }
    };
    auto u16 = [](std::string& out, uint16_t v) {
        out.push_back(char(v & 0xff));
        out.push_back(char(v >> 8));
    };
    const std::string root = "<noname>";
    u32(toc, 0x4449525F);
    u32(toc, uint32_t(root.size() + 2));
    u16(toc, uint16_t(root.size()));
    toc += root;
    u32(toc, 0x46494C45);
    u32(toc, uint32_t(name.size() + 10));
    u32(toc, 0);
    u32(toc, uint32_t(contents.size()));
    u16(toc, uint16_t(name.size()));
    toc += name;
    u32(toc, 0x44454E44);
    u32(toc, 0);
    std::string image;
    u32(image, 0x4F504B30);
    u32(image, 4);
    u32(image, uint32_t(12 + toc.size()));
    image += toc + "ATAD";
    u32(image, uint32_t(contents.size()));
    return image + contents;
}

/// a temporary home for the user folders and a project tree beside it
struct BenchTree
{
    BenchTree()
    {
        root = benchhome::Make();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        home = root / "home";
        WriteFile(home / "data/scripts/startup.tcl",
                  "set greeting hello\nproc OnStartup {} {}\nproc OnShutdown {} {}\n");
        WriteFile(home / "data/tables.opk", OneFileOpk("table.xml", "<Table/>"));
    }
    ~BenchTree()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    fs::path home;
};

void BM_FoundationServerOpenClose(benchmark::State& state)
{
    BenchTree tree;
    for (auto _ : state)
    {
        Foundation::Server* server = new Foundation::Server("t81m6 software", "Kryvane Episode I", "Bench");
        nFileServer2::Instance()->SetAssign("home", tree.home.c_str());
        server->Open();
        server->Close();
        delete server;
    }
}
BENCHMARK(BM_FoundationServerOpenClose)->Unit(benchmark::kMillisecond);

/// the project's start and end, up to an open world database
void ProjectStart(const BenchTree& tree)
{
    Foundation::Server* server = new Foundation::Server("t81m6 software", "Kryvane Episode I", "Bench");
    {
        nStartupChecker checker;
        checker.CheckAlreadyRunning("t81m6 software", "Bench", "Bench", "Bench", "running");
        checker.CheckDirect3D9("Bench", "Cannot initialize Direct3D!");
        checker.CheckDirectSound8("Bench", "Cannot initialize DirectSound!");
    }
    nFileServer2::Instance()->SetAssign("home", tree.home.c_str());
    server->Open();
    nSqlDatabase* db = nSqlServer::Instance()->NewDatabase("user:world.db3");
    db->Release();
    server->Close();
    delete server;
}

/// one GL context on a hidden window, a Tcl interpreter and an SQLite file
void RawStart(const BenchTree& tree)
{
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("raw", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    Tcl_Interp* interp = Tcl_CreateInterp();
    sqlite3* db = nullptr;
    sqlite3_open_v2((tree.root / "raw.db3").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_close(db);
    Tcl_DeleteInterp(interp);
    if (context)
    {
        SDL_GL_DeleteContext(context);
    }
    if (window)
    {
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_ProgramStart(benchmark::State& state)
{
    BenchTree tree;
    Tcl_FindExecutable(nullptr);
    for (auto _ : state)
    {
        ProjectStart(tree);
    }
    sidebyside::Report(
        state, [&] { ProjectStart(tree); }, [&] { RawStart(tree); }, 3, 5);
}
BENCHMARK(BM_ProgramStart)->Unit(benchmark::kMillisecond);
}

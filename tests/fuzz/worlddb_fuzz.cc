//------------------------------------------------------------------------------
//  Fuzz target: a world database edited outside the exporter, played the
//  way "-level" plays a stage: the game opens once on the data tool's
//  export tree (null device, no sound output); each input becomes the
//  exported world database, the level manager starts its start level as a
//  new game (level, entity, environment and navigation loaders, the game's
//  properties), the game runs a few frames, and an empty world replaces
//  it, which writes the world back.
//
//  A file SQLite itself finds corrupt is skipped: the rows are under test,
//  not the database format. A fatal error in the engine's own words is the
//  wanted answer to bad data and ends the process quietly (exit code 0);
//  an assertion or a sanitizer report is a finding. Run it in fork mode,
//  so a fatal error ends one job and the fuzzing goes on:
//    fuzz_worlddb -fork=1 -ignore_crashes=1 -detect_leaks=0 seeds/worlddb
//  Fork jobs are given 1 s, 2 s, ... at first, less than the game takes to
//  open: for a run of a few minutes, start the plain program again after
//  each clean exit instead (on a corpus copy, so it keeps what it found).
//  Seeds: small cuts of the exported world (a few rows of a stage each).
//------------------------------------------------------------------------------
#include "fuzzenv.h"

#include "application/gamestatehandler.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "ky/gameapp.h"
#include "ky/levelmanager.h"
#include "support/testenv.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
const char* const IdleState = "fuzzidle";
const int FramesPerInput = 3;

/// a fatal error in the engine's words ends the run as a clean answer; an
/// assertion is a finding
class VerdictLog : public nLogHandler
{
public:
    void Print(const char*, va_list) override {}
    void Message(const char*, va_list) override {}
    void OutputDebug(const char*, va_list) override {}
    void Error(const char* msg, va_list args) override
    {
        char text[2048];
        vsnprintf(text, sizeof(text), msg, args);
        fprintf(stderr, "%s\n", text);
        if (strstr(text, "*** OSTREL ASSERTION ***"))
        {
            abort();
        }
        _exit(0);
    }
};

/// the start level the file names, else "stage1"; empty for a file SQLite
/// cannot read or finds corrupt
std::string StartLevelOf(const std::string& file)
{
    sqlite3* db = nullptr;
    std::string level;
    if (SQLITE_OK == sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr))
    {
        sqlite3_stmt* stmt = nullptr;
        if (SQLITE_OK == sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) &&
            SQLITE_ROW == sqlite3_step(stmt) && sqlite3_column_text(stmt, 0) &&
            0 == strcmp("ok", reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))))
        {
            level = "stage1";
        }
        sqlite3_finalize(stmt);
        stmt = nullptr;
        if (!level.empty() &&
            SQLITE_OK == sqlite3_prepare_v2(db,
                                            "SELECT Id FROM _Entities WHERE _Type='TEMPLATE' AND "
                                            "_Category='.Levels' AND StartLevel='true' LIMIT 1",
                                            -1, &stmt, nullptr) &&
            SQLITE_ROW == sqlite3_step(stmt) && sqlite3_column_text(stmt, 0) && sqlite3_column_bytes(stmt, 0) > 0)
        {
            level = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return level;
}

/// the game, opened once on the export tree with an idle state of an
/// empty world; "export:" then names a folder of the input's own
GameApp& TheGame()
{
    static GameApp* game = [] {
        const std::string home = fuzzenv::Home();
        setenv("OSTREL_GFX_DEVICE", "null", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto* app = new GameApp;
        app->SetProjectDirectory(testenv::SourceDir().c_str());
        if (!app->Open())
        {
            abort();
        }
        static VerdictLog log;
        nKernelServer::Instance()->SetLogHandler(&log);

        const std::string exported = testenv::SourceDir() + "/export/";
        nFileServer2* fileServer = nFileServer2::Instance();
        const char* const trees[][2] = {{"textures", "textures/"}, {"meshes", "meshes/"}, {"anims", "anims/"},
                                        {"gfxlib", "gfxlib/"},     {"physics", "physics/"}, {"sound", "audio/"}};
        for (const auto& tree : trees)
        {
            fileServer->SetAssign(tree[0], (exported + tree[1]).c_str());
        }
        fileServer->SetAssign("export", (home + "/fuzzexport/").c_str());
        fileServer->MakePath("export:db");

        Ptr<Application::GameStateHandler> idle = Application::GameStateHandler::Create();
        idle->SetName(IdleState);
        idle->SetExitState("Exit");
        idle->SetSetupMode(Application::GameStateHandler::EmptyWorld);
        app->AddStateHandler(idle);
        app->SetState(IdleState);
        // the engine's lists must be empty when the program ends
        atexit([] {
            TheGame().Close();
            delete &TheGame();
        });
        return app;
    }();
    return *game;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameApp& game = TheGame();
    // only a database file is a world (libFuzzer starts with an empty input)
    static const char magic[] = "SQLite format 3";
    if ((size < 512) || (size > 256 * 1024) || (0 != memcmp(data, magic, sizeof(magic))))
    {
        return 0;
    }
    const std::string file = fuzzenv::WriteInput("fuzzexport/db/world.db3", data, size);
    const std::string level = StartLevelOf(file);
    if (level.empty())
    {
        return 0;
    }
    Managers::LevelManager::Instance()->SetLevel(level.c_str());
    game.SetState(level.c_str());
    for (int frame = 0; frame < FramesPerInput; frame++)
    {
        const nString state = game.GetCurrentState();
        Application::StateHandler* handler = game.FindStateHandlerByName(state);
        if (!handler)
        {
            break;
        }
        const nString next = handler->OnFrame();
        game.OnFrame();
        if (next != state)
        {
            break;
        }
    }
    game.SetState(IdleState);
    return 0;
}

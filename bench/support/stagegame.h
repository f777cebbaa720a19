#ifndef BENCH_SUPPORT_STAGEGAME_H
#define BENCH_SUPPORT_STAGEGAME_H
//------------------------------------------------------------------------------
//  The game on the program's own data in the benchmark's process, its
//  clock locked to whole frames of 1/64 s, with its user folders in a
//  temporary folder (benchhome.h): headless on SDL's offscreen driver, or
//  on the X display DISPLAY names when asked.
//------------------------------------------------------------------------------
#include "support/benchhome.h"

#include "game/server.h"
#include "kernel/ntimeserver.h"
#include "ky/gameapp.h"
#include "ky/levelmanager.h"
#include "managers/entitymanager.h"
#include "managers/timemanager.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace stagegame
{
const double FrameTime = 1.0 / 64.0;

inline std::string SourceDir()
{
    const char* dir = getenv("OSTREL_SOURCE_DIR");
    return dir ? dir : OSTREL_SOURCE_DIR;
}

class StageGame
{
public:
    /// on SDL's offscreen driver, or with onDisplay on the X display DISPLAY
    /// names when it names one
    StageGame(const char* device, int width, int height, bool onDisplay = false) : home(benchhome::Make())
    {
        setenv("HOME", this->home.c_str(), 1);
        // silent, and headless unless asked for a display there is
        const char* display = getenv("DISPLAY");
        if (!onDisplay || !display || !display[0])
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("OSTREL_GFX_DEVICE", device, 1);
        this->widthArg = std::to_string(width);
        this->heightArg = std::to_string(height);
        this->argv = {"invalid", "-w", this->widthArg.c_str(), "-h", this->heightArg.c_str()};
        this->app.SetProjectDirectory(SourceDir().c_str());
        this->app.SetCmdLineArgs(int(this->argv.size()), this->argv.data());
        this->open = this->app.Open();
        if (this->open)
        {
            nTimeServer* time = nTimeServer::Instance();
            const double now = time->GetTime();
            time->LockDeltaT(FrameTime);
            time->SetTime(std::ceil(now / FrameTime) * FrameTime);
        }
    }
    ~StageGame()
    {
        if (this->open)
        {
            nTimeServer::Instance()->LockDeltaT(0.0);
            this->app.SetState("Exit");
            this->app.Close();
        }
        unsetenv("OSTREL_GFX_DEVICE");
        std::error_code error;
        std::filesystem::remove_all(this->home, error);
    }

    bool IsOpen() const { return this->open; }

    /// the level's state entered at once
    void Load(const char* level)
    {
        Managers::LevelManager::Instance()->SetLevel(level);
        this->app.SetState(level);
        this->app.RequestState("");
    }

    /// the frame without rendering: time, then every manager
    void LogicFrame()
    {
        Managers::TimeManager::Instance()->Update();
        Game::Server::Instance()->OnFrame();
    }

    /// the state handler's whole frame, rendering included
    void WholeFrame() { this->app.GetCurrentStateHandler()->OnFrame(); }

    /// logic frames until the stage's first wave flies; false when none came
    bool FirstWave()
    {
        for (int frame = 0; frame < 64 * 8; frame++)
        {
            this->LogicFrame();
            if (Managers::EntityManager::Instance()->GetEntityByName("EnemyChRl", true).isvalid())
            {
                // the ships' first frames: made, activated, moving
                for (int i = 0; i < 4; i++)
                {
                    this->LogicFrame();
                }
                return true;
            }
        }
        return false;
    }

private:
    std::filesystem::path home;
    GameApp app;
    std::string widthArg;
    std::string heightArg;
    std::vector<const char*> argv;
    bool open = false;
};
}
#endif

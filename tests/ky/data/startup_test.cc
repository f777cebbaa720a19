//------------------------------------------------------------------------------
//  The program's start-up on the project's own data: the application opens
//  on the source tree (start-up script, tables, export tree), a new game
//  loads a level of the world database, and the log holds no warning, no
//  missing file and no fault. Once in-process for each level the game's
//  tests use, once as the program itself; a second start of the program
//  while it runs; and a start whose new game cannot be written.
//------------------------------------------------------------------------------
#include "levelapp.h"
#include "managers/entitymanager.h"
#include "properties/graphicsproperty.h"
#include "properties/lightproperty.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <poll.h>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
std::string LogPath(const std::string& title)
{
    return std::string(getenv("XDG_DATA_HOME")) + "/PellamLabs/Ostrel2/" + title + ".log";
}

std::string LogOf(const std::string& title)
{
    return testenv::ReadFile(LogPath(title));
}

/// the lines of a log that tell of something missing or wrong; in-process
/// the "home" folder is the test program's, which holds no archives
std::string Complaints(const std::string& log)
{
    char self[4096] = {0};
    const ssize_t len = readlink("/proc/self/exe", self, sizeof(self) - 1);
    std::string home = (len > 0) ? std::string(self, size_t(len)) : std::string();
    home = home.substr(0, home.rfind('/'));
    std::string complaints;
    size_t start = 0;
    while (start < log.size())
    {
        size_t end = log.find('\n', start);
        end = (end == std::string::npos) ? log.size() : end;
        const std::string line = log.substr(start, end - start);
        if (!home.empty() && line.find("could not open dir '" + home + "/") != std::string::npos)
        {
            start = end + 1;
            continue;
        }
        for (const char* word : {"Warning", "warning", "doesn't exist", "does not exist", "not found", "could not",
                                 "Could not", "cannot", "failed", "Failed", "ASSERTION", "error", "Error", "missing"})
        {
            if (line.find(word) != std::string::npos)
            {
                complaints += line + "\n";
                break;
            }
        }
        start = end + 1;
    }
    return complaints;
}

/// what a child writes into the pipe until it closes it (as it ends), or
/// until nothing comes for timeoutMs
std::string ReadUntilClosed(int fd, int timeoutMs)
{
    std::string text;
    pollfd p = {fd, POLLIN, 0};
    char buffer[512];
    while (poll(&p, 1, timeoutMs) > 0)
    {
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n <= 0)
        {
            break;
        }
        text.append(buffer, size_t(n));
    }
    close(fd);
    return text;
}

/// the pipe closes as the process ends, a moment before it can be reaped:
/// waits up to 5 s, then kills it; true when it ended by itself
bool ReapWithin(pid_t pid, int* status)
{
    bool ended = false;
    for (int i = 0; i < 500 && !ended; i++)
    {
        ended = waitpid(pid, status, WNOHANG) == pid;
        if (!ended)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (!ended)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return ended;
}
}

TEST(GameStartup, TheGamesLevelsLoadWithoutAComplaint)
{
    for (const char* level : {"stageMenu", "test", "stage1", "stage2", "stage3", "stage4", "stage5", "stage6", "stage7",
                              "stage8", "stage9", "stage10"})
    {
        levelapp::LevelApp app(level);
        app.SetProjectDirectory(testenv::SourceDir().c_str());
        ASSERT_TRUE(app.Open()) << level;
        // the level's sun shines in the graphics level
        Ptr<Game::Entity> sun = Managers::EntityManager::Instance()->GetEntityByName("Sun", false);
        ASSERT_TRUE(sun.isvalid()) << level;
        auto* light = static_cast<Properties::LightProperty*>(sun->FindProperty(&Properties::LightProperty::RTTI));
        ASSERT_TRUE(light && light->GetLightEntity()) << level;
        EXPECT_NE(nullptr, light->GetLightEntity()->GetCell()) << level;
        EXPECT_EQ(nLight::Directional, light->GetLightEntity()->GetLight().GetType()) << level;
        Ptr<Game::Entity> player = Managers::EntityManager::Instance()->GetEntityByName("Player", true);
        EXPECT_EQ(std::string(level) != "stageMenu", player.isvalid()) << level;
        if (player.isvalid())
        {
            // the ship's graphics are made for its body
            auto* gfx =
                static_cast<Properties::GraphicsProperty*>(player->FindProperty(&Properties::GraphicsProperty::RTTI));
            ASSERT_TRUE(gfx && (1 == gfx->GetGraphicsEntities().Size())) << level;
            EXPECT_STREQ("ships/player/model", gfx->GetGraphicsEntities()[0]->GetResourceName().Get());
        }
        app.RequestState("Exit");
        app.Run();
        app.Close();

        const std::string log = LogOf(std::string(levelapp::AppName) + " - 1.0.0");
        EXPECT_NE(std::string::npos, log.find("Level Loader Done...")) << level << "\n" << log;
        EXPECT_EQ("", Complaints(log)) << level;
    }
}

namespace
{
/// starts the program with the arguments; its standard error into errFd
/// when that is not -1
pid_t StartProgram(int errFd = -1)
{
    const std::string program = testenv::GameProgramPath();
    const pid_t pid = fork();
    if (0 == pid)
    {
        if (errFd >= 0)
        {
            dup2(errFd, 2);
        }
        execl(program.c_str(), program.c_str(), "-w", "320", "-h", "240", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

/// waits until the log says the first level is loaded; false when the
/// program ended or took too long
bool WaitForTheFirstLevel(pid_t pid, const std::string& title, std::string* log)
{
    for (int i = 0; i < 300; i++)
    {
        *log = LogOf(title);
        if (log->find("On Load After...") != std::string::npos)
        {
            return true;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}
}

TEST(GameStartup, ASecondStartBringsTheRunningProgramForwardAndEnds)
{
    const std::string program = testenv::GameProgramPath();
    ASSERT_EQ(0, access(program.c_str(), X_OK)) << program << " is built with the project";
    const std::string title = "Kryvane Episode I - 1.0.0";
    // the log of a run before must not pass for this one's
    std::remove(LogPath(title).c_str());
    const pid_t first = StartProgram();
    ASSERT_GE(first, 0);
    std::string log;
    if (!WaitForTheFirstLevel(first, title, &log))
    {
        kill(first, SIGKILL);
        waitpid(first, nullptr, 0);
        FAIL() << "the first start did not load its level\n" << log;
    }

    // without a display a message box goes to standard error
    int err[2];
    ASSERT_EQ(0, pipe(err));
    const pid_t second = StartProgram(err[1]);
    close(err[1]);
    const std::string shown = ReadUntilClosed(err[0], 30000);
    int status = 0;
    const bool ended = ReapWithin(second, &status);
    const bool firstRuns = waitpid(first, nullptr, WNOHANG) == 0;
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);

    EXPECT_TRUE(ended) << "the second start is refused";
    EXPECT_TRUE(WIFEXITED(status) && 0 == WEXITSTATUS(status));
    EXPECT_EQ(std::string::npos, shown.find("Cannot start")) << "no box while the first shows its window\n" << shown;
    EXPECT_TRUE(firstRuns);
    EXPECT_EQ(log, LogOf(title).substr(0, log.size())) << "the second start leaves the first's log alone";
    std::remove(LogPath(title).c_str());
}

TEST(GameStartup, TheProgramFindsItsData)
{
    const std::string program = testenv::GameProgramPath();
    ASSERT_EQ(0, access(program.c_str(), X_OK)) << program << " is built with the project";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (0 == pid)
    {
        // the program's own folder is where it finds its data
        execl(program.c_str(), program.c_str(), "-w", "320", "-h", "240", static_cast<char*>(nullptr));
        _exit(127);
    }
    // the first level is loaded once the loader says so; give it time
    const std::string title = "Kryvane Episode I - 1.0.0";
    std::string log;
    for (int i = 0; i < 300 && log.find("On Load After...") == std::string::npos; i++)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        log = LogOf(title);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
        {
            FAIL() << "the program ended early\n" << log;
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_NE(std::string::npos, log.find("Level Loader Done...")) << log;
    EXPECT_EQ("", Complaints(log));
}

TEST(GameStartup, ANewGameThatCannotBeWrittenEndsTheProgramAsAFailedStart)
{
    // the first new game meets a documents folder that cannot be made (a
    // read-only home; a file in its path stops root as well) or a full
    // disk: the player is told, nothing lands in the working folder, and a
    // launcher sees a failed start
    const std::string program = testenv::GameProgramPath();
    ASSERT_EQ(0, access(program.c_str(), X_OK)) << program << " is built with the project";
    const std::string base = testenv::MakeTempDir("failedstart");
    ASSERT_TRUE(testenv::WriteFile(base + "/file", "x"));
    const std::string unmakeable = base + "/file/Documents";
    const struct
    {
        const char* what;
        const char* documents;  // null: the test's own
        rlim_t fileSize;        // the largest file it can write
    } cases[] = {
        {"no documents folder", unmakeable.c_str(), RLIM_INFINITY},
        // the exported world is larger
        {"a full disk", nullptr, 100000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string working = testenv::MakeTempDir("working");
        int err[2];
        ASSERT_EQ(0, pipe(err));
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (0 == pid)
        {
            dup2(err[1], 2);
            close(err[0]);
            if (c.documents)
            {
                setenv("XDG_DOCUMENTS_DIR", c.documents, 1);
            }
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit;
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = c.fileSize;
            setrlimit(RLIMIT_FSIZE, &limit);
            if (chdir(working.c_str()) != 0)
            {
                _exit(126);
            }
            execl(program.c_str(), program.c_str(), "-w", "320", "-h", "240", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(err[1]);
        // a program that plays on is stopped after a minute
        const std::string shown = ReadUntilClosed(err[0], 60000);
        int status = 0;
        const bool ended = ReapWithin(pid, &status);
        EXPECT_TRUE(ended) << "the program ends";
        EXPECT_TRUE(WIFEXITED(status) && 3 == WEXITSTATUS(status)) << "status " << status;
        EXPECT_NE(std::string::npos, shown.find("could not start a new game")) << shown;
        EXPECT_TRUE(std::filesystem::is_empty(working)) << "nothing in the working folder";
    }
}

/*
 * Runs the game program as a child with a home of its own and follows it through its log, its
 * captured output and its exit status. Start forks and execs it with the user's folders, the
 * display and a dummy audio driver set in the child's environment, and its output and error
 * appended to output.txt in that home. Runs, WaitForLog and WaitForExit all reap through Reaped,
 * which clears pid and keeps the status and its description, so a child reaped by one is still
 * reported by WaitForExit. The destructor kills and reaps a child never reaped.
 */
#include "gameprocess.h"

#include "support/testenv.h"

#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
const std::chrono::milliseconds PollInterval(20);
}

const char* const GameProcess::WindowTitle = "t81m6 software - Kryvane Episode I - 1.0.0";

std::string GameProcess::MakeHome()
{
    const std::string home = testenv::MakeTempDir("player");
    // a file is written into each folder that the child's XDG variables and TMPDIR point to.
    for (const char* folder : {"/.local/share", "/.config", "/.cache", "/run", "/tmp"})
    {
        testenv::WriteFile(home + folder + "/.keep", "");
    }
    // the XDG base directory rules want the runtime folder readable by its owner alone.
    chmod((home + "/run").c_str(), 0700);
    return home;
}

GameProcess::~GameProcess()
{
    // a game still running when a test ends is killed and reaped so no child outlives it.
    if (this->pid > 0)
    {
        kill(this->pid, SIGKILL);
        waitpid(this->pid, nullptr, 0);
    }
}

bool GameProcess::Start(const std::string& display, const std::string& userHome, const std::vector<std::string>& args,
                        std::string* error)
{
    const std::string program = testenv::GameProgramPath();
    if (access(program.c_str(), X_OK) != 0)
    {
        *error = program + " is not built (the game program is built with the project)";
        return false;
    }
    this->home = userHome;
    // appended, so two starts on one home (a first and a second start) share the file.
    const std::string output = userHome + "/output.txt";
    this->pid = fork();
    if (0 == this->pid)
    {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(out, 1);
        dup2(out, 2);
        setenv("HOME", userHome.c_str(), 1);
        setenv("XDG_DATA_HOME", (userHome + "/.local/share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (userHome + "/.config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (userHome + "/.cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (userHome + "/run").c_str(), 1);
        setenv("TMPDIR", (userHome + "/tmp").c_str(), 1);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // these are taken from the test's environment so they do not steer the program away from
        // the given display.
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("OSTREL_GFX_DEVICE");
        // argv[0] is the program's path, then the arguments, then the null that execv needs; the
        // strings live until the exec.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
        {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // _exit after a failed exec keeps the child from running the test program's exit handlers;
        // 127 marks it.
        _exit(127);
    }
    if (this->pid < 0)
    {
        *error = "fork failed";
        return false;
    }
    return true;
}

bool GameProcess::Runs()
{
    int status = 0;
    return this->pid > 0 && !this->Reaped(WNOHANG, &status);
}

// pid -1 afterwards means "seen ending"; an exit with 3 is described as "exit status 3", a kill as
// "signal 9".
bool GameProcess::Reaped(int options, int* status)
{
    if (this->pid <= 0 || waitpid(this->pid, status, options) != this->pid)
    {
        return false;
    }
    this->pid = -1;
    this->endStatus = *status;
    this->ended = WIFEXITED(*status)     ? "exit status " + std::to_string(WEXITSTATUS(*status))
                  : WIFSIGNALED(*status) ? "signal " + std::to_string(WTERMSIG(*status))
                                         : "status " + std::to_string(*status);
    return true;
}

bool GameProcess::WaitForLog(const std::string& text, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end)
    {
        // the log is read before the check on the process, so text written just before an exit is
        // still found.
        if (this->Log().find(text) != std::string::npos)
        {
            return true;
        }
        if (!this->Runs())
        {
            return false;
        }
        std::this_thread::sleep_for(PollInterval);
    }
    return false;
}

bool GameProcess::WaitForExit(std::chrono::milliseconds timeout, int* status)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (this->pid > 0)
    {
        if (this->Reaped(WNOHANG, status))
        {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end)
        {
            return false;
        }
        std::this_thread::sleep_for(PollInterval);
    }
    // seen ending before (Runs)
    *status = this->endStatus;
    return !this->ended.empty();
}

std::string GameProcess::Log() const
{
    return testenv::ReadFile(this->home + "/.local/share/PellamLabs/Ostrel2/Kryvane Episode I - 1.0.0.log");
}

std::string GameProcess::Output() const
{
    return testenv::ReadFile(this->home + "/output.txt");
}

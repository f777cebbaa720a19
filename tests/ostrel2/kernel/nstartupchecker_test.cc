//------------------------------------------------------------------------------
//  nStartupChecker: single instance, the running instance's window brought
//  forward, device probes, their message boxes. Without a display a
//  message box goes to standard error as "caption: text", which is what
//  these tests read.
//------------------------------------------------------------------------------
#include "kernel/nstartupchecker.h"
#include "platform/window/messagequeue.h"
#include "platform/window/window.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const char* const kVendor = "t81m6 software";
const char* const kApp = "Kryvane Episode I";
const char* const kRefusal = "Cannot start 'Kryvane Episode I' because it is already\nrunning in another desktop session!";
const char* const kTitle = "t81m6 software - Kryvane Episode I - 1.0.0";

bool CheckRunning(nStartupChecker& checker, std::string* shown)
{
    testing::internal::CaptureStderr();
    const bool running = checker.CheckAlreadyRunning(kVendor, kApp, "Kryvane Episode I - 1.0.0", kApp, kRefusal);
    *shown = testing::internal::GetCapturedStderr();
    return running;
}

/// sets an environment variable for one scope
class ScopedVar
{
public:
    ScopedVar(const char* name, const char* value) : name(name)
    {
        const char* old = getenv(name);
        this->hadOld = (old != nullptr);
        if (old)
        {
            this->old = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedVar()
    {
        if (this->hadOld)
        {
            setenv(this->name, this->old.c_str(), 1);
        }
        else
        {
            unsetenv(this->name);
        }
    }

private:
    const char* name;
    std::string old;
    bool hadOld = false;
};
}

TEST(StartupChecker, RefusesASecondInstanceUntilTheFirstGoes)
{
    std::string shown;
    {
        nStartupChecker first;
        EXPECT_FALSE(CheckRunning(first, &shown));
        EXPECT_EQ("", shown);
        {
            nStartupChecker second;
            EXPECT_TRUE(CheckRunning(second, &shown));
            EXPECT_EQ(std::string(kApp) + ": " + kRefusal + "\n", shown);
        }
        // another application's lock is its own
        nStartupChecker other;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(other.CheckAlreadyRunning(kVendor, "Other App", "Other App", "Other App", "refused"));
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
    }
    nStartupChecker next;
    EXPECT_FALSE(CheckRunning(next, &shown)) << "the lock goes with the checker";
}

TEST(StartupChecker, ACrashedInstanceLeavesNoStaleLock)
{
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (0 == pid)
    {
        nStartupChecker checker;
        const char answer = checker.CheckAlreadyRunning(kVendor, kApp, kApp, kApp, kRefusal) ? 'r' : 'l';
        (void)!write(ready[1], &answer, 1);
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(1, read(ready[0], &answer, 1));
    EXPECT_EQ('l', answer) << "the child holds the lock";
    std::string shown;
    {
        nStartupChecker whileRunning;
        EXPECT_TRUE(CheckRunning(whileRunning, &shown));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(ready[0]);
    close(ready[1]);

    nStartupChecker afterCrash;
    EXPECT_FALSE(CheckRunning(afterCrash, &shown));
    EXPECT_EQ("", shown);
}

namespace
{
/// A first instance in a process of its own: it takes the lock, opens a
/// minimised window of the engine's class (or none) and pumps its messages
/// until told to stop; then it tells whether its window was restored and
/// which messages it saw.
class FirstInstance
{
public:
    /// true once the child holds the lock
    bool Start(bool withWindow)
    {
        int ready[2];
        if (pipe(ready) != 0 || pipe(this->stop) != 0 || pipe(this->report) != 0)
        {
            return false;
        }
        this->pid = fork();
        if (0 == this->pid)
        {
            close(ready[0]);
            close(this->stop[1]);
            close(this->report[0]);
            this->Serve(withWindow, ready[1]);
            _exit(0);
        }
        close(ready[1]);
        close(this->stop[0]);
        close(this->report[1]);
        char answer = 0;
        const bool locked = (1 == read(ready[0], &answer, 1)) && ('l' == answer);
        close(ready[0]);
        return locked;
    }

    /// stops the child and returns its report
    std::string Finish()
    {
        close(this->stop[1]);
        std::string text;
        char buffer[256];
        ssize_t n;
        while ((n = read(this->report[0], buffer, sizeof(buffer))) > 0)
        {
            text.append(buffer, size_t(n));
        }
        close(this->report[0]);
        waitpid(this->pid, nullptr, 0);
        return text;
    }

private:
    void Serve(bool withWindow, int readyFd)
    {
        using namespace platform::window;
        nStartupChecker checker;
        const bool refused = checker.CheckAlreadyRunning(kVendor, kApp, kTitle, kApp, kRefusal);
        std::unique_ptr<Window> window;
        if (withWindow)
        {
            RegisterWindowClass({"Ostrel2 window class", 0});
            window = Window::Create("Ostrel2 window class", kTitle, StyleOverlappedWindow | StyleMinimize, 0, nullptr);
        }
        const char answer = refused ? 'r' : 'l';
        (void)!write(readyFd, &answer, 1);
        close(readyFd);

        // the main loop's message pump, until the pipe closes; one more
        // round after that
        MessageQueue queue;
        std::string seen;
        pollfd p = {this->stop[0], POLLIN, 0};
        bool stopping = false;
        for (;;)
        {
            stopping = stopping || poll(&p, 1, 10) > 0;
            Message m;
            while (queue.Peek(&m))
            {
                seen += std::string(MessageTypeName(m.type)) + " ";
                queue.DefaultProcessing(m);
            }
            if (stopping)
            {
                break;
            }
        }
        std::string text = window ? (window->IsMinimized() ? "minimised: " : "restored: ") : "no window: ";
        text += seen;
        (void)!write(this->report[1], text.data(), text.size());
    }

    pid_t pid = -1;
    int stop[2] = {-1, -1};
    int report[2] = {-1, -1};
};
}

TEST(StartupChecker, ASecondStartBringsTheRunningWindowForwardWithoutABox)
{
    FirstInstance first;
    ASSERT_TRUE(first.Start(true));
    nStartupChecker second;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(second.CheckAlreadyRunning(kVendor, kApp, kTitle, kApp, kRefusal)) << "the start is refused";
    EXPECT_EQ("", testing::internal::GetCapturedStderr()) << "no box";
    EXPECT_EQ("restored: Size SetFocus ", first.Finish());
}

TEST(StartupChecker, ASecondStartShowsTheBoxWhileTheFirstHasNoWindowOfThatTitle)
{
    for (const bool withWindow : {false, true})
    {
        SCOPED_TRACE(withWindow ? "a window of another title" : "no window yet");
        FirstInstance first;
        ASSERT_TRUE(first.Start(withWindow));
        nStartupChecker second;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(second.CheckAlreadyRunning(kVendor, kApp, withWindow ? "another title" : kTitle, kApp, kRefusal));
        EXPECT_EQ(std::string(kApp) + ": " + kRefusal + "\n", testing::internal::GetCapturedStderr());
        EXPECT_EQ(withWindow ? "minimised: " : "no window: ", first.Finish());
    }
}

TEST(StartupChecker, ALockFolderTakenByAnotherUserStillRefusesTheSecondStartAndIsLogged)
{
    // another user made the folder of ours in the temp folder first (a
    // link to a folder of theirs); the runtime variable is gone (su)
    const std::string temp = testenv::MakeTempDir("taken");
    const std::string theirs = testenv::MakeTempDir("theirs");
    const std::string data = testenv::MakeTempDir("data");
    const std::string own = temp + "/ostrel-" + std::to_string(geteuid());
    ASSERT_EQ(0, symlink(theirs.c_str(), own.c_str()));
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = runtime ? runtime : "";
    unsetenv("XDG_RUNTIME_DIR");
    ScopedVar tmp("TMPDIR", temp.c_str());
    ScopedVar dataHome("XDG_DATA_HOME", data.c_str());

    FirstInstance first;
    const bool locked = first.Start(false);
    nStartupChecker second;
    testing::internal::CaptureStdout();
    std::string shown;
    const bool refused = CheckRunning(second, &shown);
    const std::string logged = testing::internal::GetCapturedStdout();
    first.Finish();
    setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);

    EXPECT_TRUE(locked);
    EXPECT_TRUE(refused) << "two copies never run on one profile";
    EXPECT_EQ(std::string(kApp) + ": " + kRefusal + "\n", shown);
    EXPECT_EQ("nStartupChecker: passed over for the single-instance lock: '" + own + "' is a link\n", logged);
    EXPECT_EQ(0, access((data + "/ostrel-" + std::to_string(geteuid())).c_str(), F_OK)) << "the lock's folder";
}

TEST(StartupChecker, WithoutAnyFolderForTheLockTheProgramStartsAndSaysSo)
{
    const std::string base = testenv::MakeTempDir("nofolder");
    const std::string file = base + "/file";
    ASSERT_TRUE(testenv::WriteFile(file, "x"));
    const std::string own = base + "/ostrel-" + std::to_string(geteuid());
    ASSERT_EQ(0, symlink(base.c_str(), own.c_str()));
    ScopedVar runtime("XDG_RUNTIME_DIR", file.c_str());
    ScopedVar tmp("TMPDIR", base.c_str());
    ScopedVar dataHome("XDG_DATA_HOME", (file + "/data").c_str());

    nStartupChecker checker;
    testing::internal::CaptureStdout();
    std::string shown;
    EXPECT_FALSE(CheckRunning(checker, &shown));
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_EQ("", shown);
    EXPECT_EQ("nStartupChecker: no folder can hold the single-instance lock ('" + file + "' is not a folder; '" +
                  own + "' is a link; '" + file + "/data/ostrel-" + std::to_string(geteuid()) +
                  "' cannot be made (nor can '" + file + "/data')), running without it!\n",
              logged);
}

TEST(StartupCheckerDeathTest, CheckingTwiceIsFatal)
{
    EXPECT_OSTREL_FATAL(
        {
            nStartupChecker checker;
            checker.CheckAlreadyRunning(kVendor, kApp, kApp, kApp, kRefusal);
            checker.CheckAlreadyRunning(kVendor, kApp, kApp, kApp, kRefusal);
        },
        "0 == this->globalMutex");
}

TEST(StartupChecker, DeviceChecksPassWithUsableDrivers)
{
    // the test environment selects SDL's offscreen video (with GL) and
    // dummy audio drivers
    nStartupChecker checker;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(checker.CheckDirect3D9(kApp, "Cannot initialize Direct3D!"));
    EXPECT_TRUE(checker.CheckDirectSound8(kApp, "Cannot initialize DirectSound!"));
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST(StartupChecker, DeviceChecksFailWithTheirTexts)
{
    nStartupChecker checker;
    {
        // SDL's dummy video driver has no GL
        ScopedVar video("SDL_VIDEODRIVER", "dummy");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(checker.CheckDirect3D9(kApp, "Cannot initialize Direct3D!"));
        EXPECT_EQ(std::string(kApp) + ": Cannot initialize Direct3D!\n", testing::internal::GetCapturedStderr());
    }
    {
        ScopedVar audio("SDL_AUDIODRIVER", "no-such-driver");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(checker.CheckDirectSound8(kApp, "Cannot initialize DirectSound!"));
        EXPECT_EQ(std::string(kApp) + ": Cannot initialize DirectSound!\n", testing::internal::GetCapturedStderr());
    }
    // the probes leave SDL as they found it: the next check passes again
    EXPECT_TRUE(checker.CheckDirect3D9(kApp, "Cannot initialize Direct3D!"));
    EXPECT_TRUE(checker.CheckDirectSound8(kApp, "Cannot initialize DirectSound!"));
}

//------------------------------------------------------------------------------
//  nStartupChecker: single instance, the running instance's window brought
//  forward, device probes, their message boxes. Without a display a
//  message box goes to standard error as "caption: text", which is what
//  these tests read.
//------------------------------------------------------------------------------
#include "kernel/nstartupchecker.h"
#include "platform/system/scopedenv.h"
#include "platform/window/messagequeue.h"
#include "platform/window/window.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
// The vendor, application name, refusal text and window title passed to the checks. kTitle is the
// title the first instance's window carries, so a second start that searches for it can find that
// window.
const char* const kVendor = "t81m6 software";
const char* const kApp = "Kryvane Episode I";
const char* const kRefusal = "Cannot start 'Kryvane Episode I' because it is already\nrunning in another desktop session!";
const char* const kTitle = "t81m6 software - Kryvane Episode I - 1.0.0";

// Runs one check with a window title no window in these tests carries, so a refusal comes with the
// box. Standard error is captured because a message box ends up there without a display. Returns
// whether the start was refused.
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
    // Remembers whether the variable was set and its old value, so the destructor can restore it
    // or unset it again.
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
    // Kept as a pointer, not a copy, so the name must outlive the object; the tests pass string
    // literals.
    const char* name;
    std::string old;
    bool hadOld = false;
};
}

TEST(StartupChecker, RefusesASecondInstanceUntilTheFirstGoes)
{
    std::string shown;
    {
        // The first checker takes the lock and shows nothing.
        nStartupChecker first;
        EXPECT_FALSE(CheckRunning(first, &shown));
        EXPECT_EQ("", shown);
        {
            nStartupChecker second;
            // A second checker for the same vendor and application is refused and shows the
            // refusal text, with the application name as caption.
            EXPECT_TRUE(CheckRunning(second, &shown));
            EXPECT_EQ(std::string(kApp) + ": " + kRefusal + "\n", shown);
        }
        // another application's lock is its own
        nStartupChecker other;
        testing::internal::CaptureStderr();
        // A different application name takes a lock of its own.
        EXPECT_FALSE(other.CheckAlreadyRunning(kVendor, "Other App", "Other App", "Other App", "refused"));
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
    }
    nStartupChecker next;
    // Destroying the checker gives the lock up.
    EXPECT_FALSE(CheckRunning(next, &shown)) << "the lock goes with the checker";
}

TEST(StartupChecker, ACrashedInstanceLeavesNoStaleLock)
{
    // The pipe lets the child report whether it got the lock before the parent checks.
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (0 == pid)
    {
        nStartupChecker checker;
        // 'l' means the child took the lock; 'r' means it was refused.
        const char answer = checker.CheckAlreadyRunning(kVendor, kApp, kApp, kApp, kRefusal) ? 'r' : 'l';
        (void)!write(ready[1], &answer, 1);
        // The child waits here, holding the lock, until the parent kills it.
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
    // SIGKILL gives the child no chance to clean up, which plays a crash. The lock must still go
    // with the process.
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
    /// true once the child holds the lock; environment, when given, sets
    /// the child's variables before its check
    bool Start(bool withWindow, const std::function<void()>& environment = nullptr)
    {
        // ready carries the child's one-byte answer, stop tells it to finish by being closed, and
        // report carries its final text back. Each side closes the ends it does not use, so a
        // close by one side reaches the other as end of file.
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
            // Runs in the child only, before the check, so the first start's environment can
            // differ from the parent's.
            if (environment)
            {
                environment();
            }
            this->Serve(withWindow, ready[1]);
            _exit(0);
        }
        close(ready[1]);
        close(this->stop[0]);
        close(this->report[1]);
        char answer = 0;
        // True only when exactly one byte 'l' arrived; a child that died early gives end of file
        // instead.
        const bool locked = (1 == read(ready[0], &answer, 1)) && ('l' == answer);
        close(ready[0]);
        return locked;
    }

    /// stops the child and returns its report
    std::string Finish()
    {
        // Closing the only write end makes the child's poll report the pipe, which ends its loop.
        close(this->stop[1]);
        std::string text;
        char buffer[256];
        ssize_t n;
        // The child writes its report and exits, so reading until end of file collects all of it;
        // waitpid then reaps the child.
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
        // The checker lives until Serve returns, so the lock is held for the whole pump loop.
        const bool refused = checker.CheckAlreadyRunning(kVendor, kApp, kTitle, kApp, kRefusal);
        std::unique_ptr<Window> window;
        if (withWindow)
        {
            RegisterWindowClass({"Ostrel2 window class", 0});
            window = Window::Create("Ostrel2 window class", kTitle, StyleOverlappedWindow | StyleMinimize, 0, nullptr);
        }
        // The answer is written only after the window exists, so a second start made once Start
        // returns can already find it.
        const char answer = refused ? 'r' : 'l';
        (void)!write(readyFd, &answer, 1);
        close(readyFd);

        // the main loop's message pump, until the pipe closes; one more
        // round after that
        MessageQueue queue;
        std::string seen;
        // poll waits up to 10 ms for the stop pipe to become readable, which also happens when its
        // write end is closed.
        pollfd p = {this->stop[0], POLLIN, 0};
        bool stopping = false;
        for (;;)
        {
            // Once seen, stopping stays true. The queue is still drained once more, so messages
            // sent before the stop are recorded.
            stopping = stopping || poll(&p, 1, 10) > 0;
            Message m;
            while (queue.Peek(&m))
            {
                seen += std::string(MessageTypeName(m.type)) + " ";
                // Default processing lets a restore request actually change the window, which
                // IsMinimized reads below.
                queue.DefaultProcessing(m);
            }
            if (stopping)
            {
                break;
            }
        }
        // The report starts with the window state, then lists every message type seen, each
        // followed by a space.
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
    // The second start found the window titled kTitle. That window received Size and then SetFocus
    // and is no longer minimised, and no box was shown.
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
        // With no window, or with a window whose title differs from the one searched for, the
        // second start falls back to the box, and the first window stays minimised.
        EXPECT_TRUE(second.CheckAlreadyRunning(kVendor, kApp, withWindow ? "another title" : kTitle, kApp, kRefusal));
        EXPECT_EQ(std::string(kApp) + ": " + kRefusal + "\n", testing::internal::GetCapturedStderr());
        EXPECT_EQ(withWindow ? "minimised: " : "no window: ", first.Finish());
    }
}

TEST(StartupChecker, ALockFolderTakenByAnotherUserStillRefusesTheSecondStart)
{
    // another user made the folder of ours in the temp folder first (a
    // link to a folder of theirs); the runtime variable is gone (su)
    const std::string temp = testenv::MakeTempDir("taken");
    const std::string theirs = testenv::MakeTempDir("theirs");
    const std::string data = testenv::MakeTempDir("data");
    const std::string own = temp + "/ostrel-" + std::to_string(geteuid());
    // The link stands where the per-user folder in the temp folder would go.
    ASSERT_EQ(0, symlink(theirs.c_str(), own.c_str()));
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = runtime ? runtime : "";
    // With no runtime folder, the temp folder would be a candidate for the lock.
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
    // The refusal shows that both starts used the same lock despite the link.
    EXPECT_TRUE(refused) << "two copies never run on one profile";
    EXPECT_EQ(std::string(kApp) + ": " + kRefusal + "\n", shown);
    EXPECT_EQ("", logged) << "the temp folder is not looked at";
    // The lock's folder is expected under the home's .local/share.
    EXPECT_EQ(0, access((testenv::HomeDir() + "/.local/share/ostrel-" + std::to_string(geteuid())).c_str(), F_OK))
        << "the lock's folder";
}

namespace
{
/// where one start of the user looks: null leaves a variable unset
struct StartEnvironment
{
    // Each member is the value for one variable: XDG_RUNTIME_DIR, TMPDIR and XDG_DATA_HOME, in
    // that order.
    const char* runtime;
    const char* temp;
    const char* data;

    /// for the rest of the process (a first instance's child)
    void Apply() const
    {
        // Changes the process environment for good, which suits a forked child that exits
        // afterwards.
        for (const auto& variable : this->Variables())
        {
            variable.second ? setenv(variable.first, variable.second, 1) : unsetenv(variable.first);
        }
    }
    /// for the scope of env
    void Apply(ScopedEnv* env) const
    {
        for (const auto& variable : this->Variables())
        {
            // ScopedEnv restores each variable when env ends; a null value unsets the variable.
            env->Set(variable.first, variable.second);
        }
    }
    std::vector<std::pair<const char*, const char*>> Variables() const
    {
        return {{"XDG_RUNTIME_DIR", this->runtime}, {"TMPDIR", this->temp}, {"XDG_DATA_HOME", this->data}};
    }
};
}

TEST(StartupChecker, TwoStartsOfOneUserMeetWhateverTheirEnvironments)
{
    // a desktop session has a runtime folder and may have folders of its
    // own; a shell over ssh or su -, or a job cron starts, has not
    const std::string session = testenv::MakeTempDir("session");
    // 0700 makes the runtime folder private to the user.
    ASSERT_EQ(0, chmod(session.c_str(), 0700));
    const std::string sessionTemp = testenv::MakeTempDir("sessiontemp");
    const std::string sessionData = testenv::MakeTempDir("sessiondata");
    const std::string jobTemp = testenv::MakeTempDir("jobtemp");
    // The desktop sets all three folders, a job has only a temp folder of its own, and a shell
    // shares the desktop's temp folder but lacks the other two.
    const StartEnvironment desktop = {session.c_str(), sessionTemp.c_str(), sessionData.c_str()};
    const StartEnvironment job = {nullptr, jobTemp.c_str(), nullptr};
    const StartEnvironment shell = {nullptr, sessionTemp.c_str(), nullptr};
    const struct
    {
        const char* what;
        StartEnvironment first;
        StartEnvironment second;
    } cases[] = {
        {"from the desktop, then from a job", desktop, job},
        {"from a job, then from the desktop", job, desktop},
        {"from two shells with temp folders of their own", shell, job},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        FirstInstance first;
        // The first start's environment is applied in its child only, before its check.
        ASSERT_TRUE(first.Start(true, [&] { c.first.Apply(); }));
        ScopedEnv env;
        c.second.Apply(&env);
        nStartupChecker second;
        testing::internal::CaptureStdout();
        const bool refused = second.CheckAlreadyRunning(kVendor, kApp, kTitle, kApp, kRefusal);
        const std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(refused) << "two copies run";
        EXPECT_EQ("", logged) << "nothing passed over";
        // The restored window proves the second start reached the first instance itself, not just
        // its lock.
        EXPECT_EQ("restored: Size SetFocus ", first.Finish()) << "the second start found the first's channel";
    }
}

TEST(StartupChecker, AFolderAnotherUserHadInTempAtTheFirstStartOnlyKeepsNoStartsApart)
{
    // another user's link or folder at our name in the temp folder while the
    // first start runs, removed before the second
    ScopedEnv env;
    // No runtime folder, so the temp folder comes into play.
    env.Set("XDG_RUNTIME_DIR", nullptr);
    const std::string uid = std::to_string(geteuid());
    for (const bool asRealOwner : {false, true})
    {
        SCOPED_TRACE(asRealOwner ? "a folder of another user" : "a link to another user's folder");
        // Giving a folder to another user needs root, so the real-owner case runs only as root.
        if (asRealOwner && geteuid() != 0)
        {
            continue;  // only root can give a folder away
        }
        const std::string temp = testenv::MakeTempDir("taken");
        const std::string theirs = testenv::MakeTempDir("theirs");
        env.Set("TMPDIR", temp.c_str());
        env.Set("XDG_DATA_HOME", testenv::MakeTempDir("data").c_str());
        const std::string own = temp + "/ostrel-" + uid;
        // Puts another user's link or folder at our per-user name in the temp folder before the
        // first start.
        ASSERT_TRUE(testenv::PlantForeignFolder(own, theirs, asRealOwner));
        FirstInstance first;
        ASSERT_TRUE(first.Start(false));
        // Removed after the first start but before the second, so the two starts see different
        // temp folders.
        ASSERT_EQ(0, asRealOwner ? rmdir(own.c_str()) : unlink(own.c_str()));

        nStartupChecker second;
        std::string shown;
        // The second start is still refused, so the first start's lock was found even though the
        // temp folder changed.
        EXPECT_TRUE(CheckRunning(second, &shown)) << "two copies run";
        EXPECT_EQ(std::string(kApp) + ": " + kRefusal + "\n", shown);
        EXPECT_EQ("no window: ", first.Finish());
        EXPECT_TRUE(std::filesystem::is_empty(theirs)) << "nothing goes through their link";
    }
}

TEST(StartupChecker, BothStartsPassOverALockFolderInAFolderOthersMayWriteToTheSameOne)
{
    // whoever may write the folder above could move the lock's folder away
    // between two starts and put another in its place
    ScopedEnv env;
    const std::string home = testenv::MakeTempDir("openhome");
    const std::string share = home + "/.local/share";
    const std::string uid = std::to_string(geteuid());
    ASSERT_TRUE(std::filesystem::create_directories(share));
    // Mode 0777 lets anyone write the folder in which the lock's folder would go.
    ASSERT_EQ(0, chmod(share.c_str(), 0777));
    env.Set("HOME", home.c_str());

    FirstInstance first;
    ASSERT_TRUE(first.Start(false));
    nStartupChecker second;
    testing::internal::CaptureStdout();
    std::string shown;
    const bool refused = CheckRunning(second, &shown);
    const std::string logged = testing::internal::GetCapturedStdout();
    first.Finish();

    EXPECT_TRUE(refused) << "two copies run";
    EXPECT_EQ(std::string(kApp) + ": " + kRefusal + "\n", shown);
    // The start logs that the folder in .local/share was passed over and why, including the mode.
    EXPECT_EQ("nStartupChecker: passed over for the single-instance lock: '" + share + "/ostrel-" + uid + "' is in '" +
                  share + "', which others may write (mode 0777)\n",
              logged);
    // The lock went to a hidden folder in home instead. The spaces in the vendor and application
    // names appear as %20 in the lock file's name.
    const std::string lock = home + "/.ostrel-" + uid + "/ostrel-t81m6%20software_Kryvane%20Episode%20I.lock";
    EXPECT_EQ(0, access(lock.c_str(), F_OK)) << "the lock's folder";
    EXPECT_TRUE(std::filesystem::is_empty(share)) << "nothing is made where others may change it";
}

TEST(StartupChecker, WithoutAnyFolderForTheLockTheProgramStartsAndSaysSo)
{
    const std::string base = testenv::MakeTempDir("nofolder");
    const std::string file = base + "/file";
    ASSERT_TRUE(testenv::WriteFile(file, "x"));
    // HOME names a regular file, so no folder can be made under it.
    ScopedVar home("HOME", file.c_str());

    nStartupChecker checker;
    testing::internal::CaptureStdout();
    std::string shown;
    // Without any folder for the lock, the start is not refused and no box appears.
    EXPECT_FALSE(CheckRunning(checker, &shown));
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_EQ("", shown);
    const std::string uid = std::to_string(geteuid());
    // The log names each candidate and why it failed, then says the program runs without the lock.
    EXPECT_EQ("nStartupChecker: no folder can hold the single-instance lock ('" + file + "/.local/share/ostrel-" +
                  uid + "' cannot be made (nor can '" + file + "/.local/share'); '" + file + "/.ostrel-" + uid +
                  "' cannot be made (Not a directory)), running without it!\n",
              logged);
}

TEST(StartupCheckerDeathTest, CheckingTwiceIsFatal)
{
    // The second check on one checker fails its assertion, since the first check left globalMutex
    // set.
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
    // Both probes pass and show no box.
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
        // Under SDL's dummy video driver the video probe fails and shows its text, with the
        // application name as caption.
        EXPECT_FALSE(checker.CheckDirect3D9(kApp, "Cannot initialize Direct3D!"));
        EXPECT_EQ(std::string(kApp) + ": Cannot initialize Direct3D!\n", testing::internal::GetCapturedStderr());
    }
    {
        // An unknown audio driver name makes the sound probe fail.
        ScopedVar audio("SDL_AUDIODRIVER", "no-such-driver");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(checker.CheckDirectSound8(kApp, "Cannot initialize DirectSound!"));
        EXPECT_EQ(std::string(kApp) + ": Cannot initialize DirectSound!\n", testing::internal::GetCapturedStderr());
    }
    // the probes leave SDL as they found it: the next check passes again
    EXPECT_TRUE(checker.CheckDirect3D9(kApp, "Cannot initialize Direct3D!"));
    EXPECT_TRUE(checker.CheckDirectSound8(kApp, "Cannot initialize DirectSound!"));
}

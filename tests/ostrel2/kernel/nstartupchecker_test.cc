//------------------------------------------------------------------------------
//  nStartupChecker: single instance, device probes, their message boxes.
//  Without a display a message box goes to standard error as
//  "caption: text", which is what these tests read.
//------------------------------------------------------------------------------
#include "kernel/nstartupchecker.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const char* const kVendor = "t81m6 software";
const char* const kApp = "Kryvane Episode I";
const char* const kRefusal = "Cannot start 'Kryvane Episode I' because it is already\nrunning in another desktop session!";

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

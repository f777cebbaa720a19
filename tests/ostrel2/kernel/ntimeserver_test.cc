/*
 * Drives the kernel's single time server, reached through the KernelTest fixture's kernel `ks`,
 * through its clock states: stopped, started, set, locked to a fixed step, and with frame time
 * latched. Each test sets the state it needs before checking, because the server is a singleton.
 * Script commands are run through `Call`, which returns each command's output as a string. The
 * last two tests use a locked step so that `nProfiler` intervals, measured in triggers, give exact
 * millisecond values in its `/sys/var` variable.
 */
#include "kerneltest.h"

#include "kernel/nenv.h"
#include "kernel/nprofiler.h"
#include "kernel/ntimeserver.h"
#include "support/cmdcall.h"
#include "support/testenv.h"

#include <string>

using cmdcall::Call;

namespace
{
// Gets the server from the class rather than by path, so the first test can check that both ways
// lead to the same object.
nTimeServer* Time()
{
    return nTimeServer::Instance();
}
}

TEST_F(KernelTest, TimeServerIsTheKernelsClockAtItsPath)
{
    EXPECT_EQ(ks->Lookup("/sys/servers/time"), Time());
    EXPECT_EQ(ks->GetTimeServer(), Time());
    EXPECT_TRUE(Time()->IsA("nroot"));
    // A second time server is fatal while the first one exists.
    EXPECT_OSTREL_FATAL(new nTimeServer, "0 == Singleton");
}

TEST_F(KernelTest, LockedClockAdvancesOnlyByItsStep)
{
    // Stopping first makes SetTime a held value; with a locked step, time then moves only on
    // Trigger, by exactly that step.
    Time()->StopTime();
    Time()->SetTime(7.5);
    Time()->LockDeltaT(0.04);
    Time()->StartTime();
    const double start = Time()->GetTime();
    EXPECT_EQ(7.5, start);
    n_sleep_seconds(0.01);
    EXPECT_EQ(start, Time()->GetTime()) << "a locked clock ignores real time";
    // 25 triggers of 0.04 s each give 1.0 s; the small tolerance allows for rounding as the steps
    // add up.
    for (int i = 0; i < 25; i++)
    {
        Time()->Trigger();
    }
    const double locked = Time()->GetTime();
    EXPECT_NEAR(1.0, locked - start, 1e-9);

    // locking again keeps the locked time; a stopped clock does not advance
    Time()->LockDeltaT(0.5);
    EXPECT_EQ(locked, Time()->GetTime());
    Time()->StopTime();
    // Trigger on a stopped clock adds nothing, even with a step locked.
    Time()->Trigger();
    EXPECT_EQ(locked, Time()->GetTime());
    Time()->StartTime();

    // unlocking continues real time from the locked value
    Time()->LockDeltaT(0.0);
    // A step of 0 turns locking off, and the getter reports 0.
    EXPECT_EQ(0.0, Time()->GetLockDeltaT());
    const double after = Time()->GetTime();
    EXPECT_GE(after, locked);
    // The upper bound allows for the little real time that passes between the calls.
    EXPECT_LT(after, locked + 0.5);
}

TEST_F(KernelTest, StopAndStartReportRepeatsAndKeepTheFirstStop)
{
    Time()->StopTime();
    const double stoppedAt = Time()->GetTime();
    testing::internal::CaptureStdout();
    // The sleep makes a moved stop time show up: a repeated stop must keep the time of the first
    // one.
    n_sleep_seconds(0.1);
    Time()->StopTime();
    // Repeats are reported on stdout, not treated as errors.
    EXPECT_EQ("Time already stopped!\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(stoppedAt, Time()->GetTime());
    EXPECT_TRUE(Time()->IsStopped());

    Time()->StartTime();
    testing::internal::CaptureStdout();
    Time()->StartTime();
    EXPECT_EQ("Time already started!\n", testing::internal::GetCapturedStdout());
    // the 0.1 s spent stopped are skipped
    EXPECT_GE(Time()->GetTime(), stoppedAt);
    EXPECT_LT(Time()->GetTime(), stoppedAt + 0.1);
}

TEST_F(KernelTest, SetTimeWhileStoppedHoldsTheTimeUntilStarted)
{
    Time()->StopTime();
    Time()->SetTime(5.0);
    EXPECT_EQ(5.0, Time()->GetTime());
    // Real time passing while stopped does not move the held 5.0.
    n_sleep_seconds(0.005);
    EXPECT_EQ(5.0, Time()->GetTime());
    Time()->StartTime();
    EXPECT_GE(Time()->GetTime(), 5.0);
    EXPECT_LT(Time()->GetTime(), 5.5);

    Time()->ResetTime();
    // ResetTime brings the clock back near zero.
    EXPECT_LT(Time()->GetTime(), 0.5);
}

TEST_F(KernelTest, FrameTimeIsLatchedByTrigger)
{
    // A locked step of 0.25 makes each Trigger exact: 2.0 becomes 2.25 and 10.0 becomes 10.25.
    Time()->LockDeltaT(0.25);
    Time()->SetTime(2.0);
    EXPECT_EQ(2.0, Time()->GetFrameTime()) << "disabled, it follows the clock";
    Time()->EnableFrameTime();
    Time()->Trigger();
    EXPECT_EQ(2.25, Time()->GetFrameTime());
    Time()->SetTime(10.0);
    EXPECT_EQ(10.0, Time()->GetFrameTime()) << "SetTime sets the latched time too";
    Time()->Trigger();
    EXPECT_EQ(10.25, Time()->GetFrameTime());
    Time()->DisableFrameTime();
    Time()->SetTime(3.0);
    EXPECT_EQ(3.0, Time()->GetFrameTime());
}

TEST_F(KernelTest, NegativeStepsAreRefused)
{
    // Negative steps are fatal for both the locked step and the wait step.
    EXPECT_OSTREL_FATAL(Time()->LockDeltaT(-0.1), "dt >= 0.0");
    EXPECT_OSTREL_FATAL(Time()->WaitDeltaT(-0.1), "dt >= 0.0");
}

TEST_F(KernelTest, TimeServerScriptCommands)
{
    struct Case
    {
        const char* cmd;
        std::vector<std::string> in;
        const char* out;
    };
    // The cases run in order and share the clock's state. After settime 3.5, lockdeltat 0.25 and
    // starttime, getframetime still reads 3.5 because no Trigger has run yet. The last entries
    // zero both steps and reset the time.
    const Case cases[] = {
        {"stoptime", {}, ""},       {"settime", {"3.5"}, ""},       {"gettime", {}, "3.5"},
        {"lockdeltat", {"0.25"}, ""}, {"getlockdeltat", {}, "0.25"}, {"waitdeltat", {"0.001"}, ""},
        {"getwaitdeltat", {}, "0.001"}, {"enableframetime", {}, ""}, {"starttime", {}, ""},
        {"getframetime", {}, "3.5"}, {"disableframetime", {}, ""},   {"waitdeltat", {"0"}, ""},
        {"lockdeltat", {"0"}, ""},  {"resettime", {}, ""},
    };
    for (const Case& c : cases)
    {
        // Commands with no result return an empty string.
        EXPECT_EQ(c.out, Call(Time(), c.cmd, c.in)) << c.cmd;
    }
    EXPECT_LT(Time()->GetTime(), 0.5);
}

TEST_F(KernelTest, ProfilerPublishesMillisecondsUnderSysVar)
{
    // With a 0.04 s step, each Trigger between Start and Stop counts as 40 ms.
    Time()->LockDeltaT(0.04);
    nProfiler prof;
    prof.Initialize("profTest");
    // Initialize creates an nenv named after the profiler under /sys/var.
    nEnv* var = static_cast<nEnv*>(ks->Lookup("/sys/var/profTest"));
    ASSERT_NE(nullptr, var);
    EXPECT_TRUE(var->IsA("nenv"));

    prof.Stop();
    EXPECT_EQ(nArg::Void, var->GetType()) << "a profiler never started writes nothing";

    prof.Start();
    Time()->Trigger();
    prof.Stop();
    // One trigger of 0.04 s is published as 40 ms.
    EXPECT_FLOAT_EQ(40.0f, var->GetF());
    EXPECT_FALSE(prof.IsStarted());

    // intervals within one frame add up until the owner resets the sum
    prof.Start();
    Time()->Trigger();
    prof.StopAccum();
    prof.Start();
    Time()->Trigger();
    Time()->Trigger();
    prof.StopAccum();
    // One trigger plus two triggers, at 40 ms each, add up to 120.
    EXPECT_FLOAT_EQ(120.0f, var->GetF());
    prof.ResetAccum();
    EXPECT_EQ(0.0f, var->GetF()) << "a frame without intervals reads 0";
    prof.Start();
    Time()->Trigger();
    prof.StopAccum();
    EXPECT_FLOAT_EQ(40.0f, var->GetF());

    // a second profiler of the same name shares the variable
    nProfiler other;
    other.Initialize("profTest");
    EXPECT_EQ(var, ks->Lookup("/sys/var/profTest"));
}

TEST_F(KernelTest, ProfilerRefusesMisuse)
{
    nProfiler prof;
    prof.Initialize("profNeverStarted");
    // StopAccum without a Start is fatal.
    EXPECT_OSTREL_FATAL(prof.StopAccum(), "this->isStarted");

    // Creating the variable first as an int makes Stop refuse it, since the profiler writes only
    // to a Void or Float variable.
    static_cast<nEnv*>(ks->New("nenv", "/sys/var/statsInt"))->SetI(3);
    nProfiler onInt;
    onInt.Initialize("statsInt");
    onInt.Start();
    // The expected message is a pattern, so its parentheses and bars are escaped.
    EXPECT_OSTREL_FATAL(onInt.Stop(), "\\(Void == this->type\\) \\|\\| \\(Float == this->type\\)");
}

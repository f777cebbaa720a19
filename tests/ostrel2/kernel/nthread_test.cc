#include "kernel/nlockedlist.h"
#include "kernel/nthread.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace
{
/// what the worker and the test share through the thread's user data
struct Work
{
    nLockedList jobs;
    int sum = 0;
    int numJobs = 0;
    std::atomic<bool> ended{false};
    /// how long the worker lingers after the stop request
    double lingerSeconds = 0.0;
};

/// the handshake every thread function follows: takes int payloads from
/// the job list and adds them up
int Worker(nThread* thread)
{
    thread->SignalStarted();
    Work* work = static_cast<Work*>(thread->LockUserData());
    nLockedList* jobs = &work->jobs;
    thread->UnlockUserData();
    for (;;)
    {
        jobs->WaitEvent();
        if (thread->StopRequested())
        {
            break;
        }
        jobs->Lock();
        nNode* node;
        while ((node = jobs->RemHead()) != nullptr)
        {
            int* payload = static_cast<int*>(node->GetPtr());
            Work* shared = static_cast<Work*>(thread->LockUserData());
            shared->sum += *payload;
            shared->numJobs++;
            thread->UnlockUserData();
            free(payload);
            delete node;
        }
        jobs->Unlock();
    }
    n_sleep_seconds(work->lingerSeconds);
    thread->WaitForStopSignal();
    work->ended = true;
    return 0;
}

void WakeWorker(nThread* thread)
{
    Work* work = static_cast<Work*>(thread->LockUserData());
    thread->UnlockUserData();
    work->jobs.SignalEvent();
}

/// a payload the way the engine's lists carry them: heap memory from malloc
void AddJob(nList* list, int value)
{
    int* payload = static_cast<int*>(malloc(sizeof(int)));
    *payload = value;
    list->AddTail(new nNode(payload));
}

/// waits (bounded) until the worker has taken that many jobs
bool WaitForJobs(nThread* thread, int num)
{
    for (int i = 0; i < 5000; i++)
    {
        Work* work = static_cast<Work*>(thread->LockUserData());
        const bool done = work->numJobs >= num;
        thread->UnlockUserData();
        if (done)
        {
            return true;
        }
        n_sleep_seconds(0.001);
    }
    return false;
}

int StartAndWaitForStop(nThread* thread)
{
    thread->SignalStarted();
    thread->WaitForStopSignal();
    return 0;
}
}

TEST(nThreadTest, WorkerTakesWorkFromLockedListAndStopsOnRequest)
{
    Work work;
    nThread* thread = new nThread(Worker, 1, 2500000, WakeWorker, nullptr, &work);
    for (int round = 1; round <= 2; round++)
    {
        work.jobs.Lock();
        AddJob(&work.jobs, 1);
        AddJob(&work.jobs, 2);
        AddJob(&work.jobs, 3);
        work.jobs.Unlock();
        work.jobs.SignalEvent();
        ASSERT_TRUE(WaitForJobs(thread, 3 * round));
    }
    EXPECT_FALSE(work.ended);
    delete thread;
    EXPECT_TRUE(work.ended) << "the destructor returns after the thread function";
    EXPECT_EQ(12, work.sum);
}

TEST(nThreadTest, StartsWithAnyStackSizeAndPriority)
{
    struct Case
    {
        int priority;
        int stackSize;
    };
    // a stack of 0 means 4096 bytes, raised to the system minimum
    const Case cases[] = {{1, 0}, {0, 0}, {2, 100}, {3, 0}, {-1, 65536}};
    for (const Case& c : cases)
    {
        nThread* thread = new nThread(StartAndWaitForStop, c.priority, c.stackSize, nullptr, nullptr, nullptr);
        EXPECT_FALSE(thread->IsFinished()) << c.priority << " " << c.stackSize;
        delete thread;
    }
    EXPECT_OSTREL_FATAL(nThread noFunc(nullptr, 1, 0, nullptr, nullptr, nullptr), "expression: _thread_func\n");
}

TEST(nThreadTest, UserDataLockWithoutUserData)
{
    nThread thread(StartAndWaitForStop, 1, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(nullptr, thread.LockUserData());
    thread.UnlockUserData();
    // a second lock would block if the first had taken the mutex
    EXPECT_EQ(nullptr, thread.LockUserData());
    thread.UnlockUserData();
}

TEST(nThreadTest, OwnedMessageListIsFreedWithItsEntries)
{
    nLockedList given;
    {
        nThread thread(StartAndWaitForStop, 1, 0, nullptr, &given, nullptr);
        EXPECT_EQ(&given, thread.GetMsgList());
    }
    EXPECT_TRUE(given.IsEmpty());

    nThread* thread = new nThread(StartAndWaitForStop, 1, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, thread->GetMsgList());
    thread->GetMsgList()->Lock();
    AddJob(thread->GetMsgList(), 7);
    AddJob(thread->GetMsgList(), 8);
    thread->GetMsgList()->Unlock();
    // entries and payloads go with the thread (the leak checker sees it)
    delete thread;
}

TEST(nThreadTest, SlowThreadIsWaitedForBeyondTheStopWait)
{
    Work work;
    work.lingerSeconds = 0.7;
    nThread* thread = new nThread(Worker, 1, 0, WakeWorker, nullptr, &work);
    testing::internal::CaptureStdout();
    delete thread;
    testing::internal::GetCapturedStdout();
    // the thread touched its events after 500 ms; they were still there
    EXPECT_TRUE(work.ended);
}

TEST(nThreadTest, EventIsAutoReset)
{
    nEvent event;
    EXPECT_FALSE(event.TimedWait(0.0));
    event.Signal();
    event.Signal();
    EXPECT_TRUE(event.TimedWait(0.0)) << "a signal without a waiter stays set";
    EXPECT_FALSE(event.TimedWait(0.0)) << "one wait consumes it";
}

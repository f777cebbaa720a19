#ifndef N_THREAD_H
#define N_THREAD_H
//------------------------------------------------------------------------------
//  nThread: a worker thread with a fixed start and stop handshake.
//
//  Thread side, in this order: SignalStarted(); loop { wait for work;
//  leave when StopRequested(); work, with LockUserData()/UnlockUserData()
//  around the shared data }; WaitForStopSignal(); return 0.
//
//  Creator side: the constructor returns once the thread has signalled that
//  it runs. The destructor is the stop request: it raises the flag, calls
//  the wakeup function (which must wake the thread from its work wait),
//  signals the stop event and waits for the thread to end. A thread that
//  takes longer than 500 ms is still waited for: its events and message
//  list must not be freed under it.
//------------------------------------------------------------------------------
#include "kernel/nevent.h"
#include "kernel/nlockedlist.h"
#include "kernel/ntypes.h"

#include <pthread.h>

#include <atomic>
#include <mutex>

class nThread
{
public:
    /// runs on the new thread; the result is the thread's exit code
    typedef int (*ThreadFunc)(nThread* thread);
    /// wakes the thread up from its work wait; called by the destructor
    typedef void (*WakeupFunc)(nThread* thread);

    /// priority 0 below normal, 1 normal, 2 above normal, others leave the
    /// system's default (best effort); a stack size of 0 means 4096 bytes,
    /// and sizes below the system minimum are raised to it; without a
    /// message list the thread owns a new one
    nThread(ThreadFunc threadFunc, int priority, int stackSize, WakeupFunc wakeupFunc, nLockedList* msgList,
            void* userData);
    ~nThread();

    /// thread side: the first call of the thread function
    void SignalStarted();
    /// thread side
    bool StopRequested() const { return this->stopRequested; }
    /// thread side: the last call before the thread function returns
    void WaitForStopSignal();
    /// true once WaitForStopSignal() has returned
    bool IsFinished() const { return this->finished; }

    /// the user data under its mutex; null (and no lock) without user data
    void* LockUserData();
    void UnlockUserData();
    nLockedList* GetMsgList() const { return this->msgList; }

private:
    nThread(const nThread&) = delete;
    nThread& operator=(const nThread&) = delete;

    static void* ThreadProc(void* arg);
    static void ApplyPriority(int priority);
    /// frees the owned message list's entries and payloads, then the list
    void DeleteOwnedMsgList();

    std::mutex userDataMutex;
    nEvent stopEvent;
    nEvent startedEvent;
    std::atomic<bool> stopRequested;
    std::atomic<bool> finished;
    ThreadFunc threadFunc;
    WakeupFunc wakeupFunc;
    int priority;
    nLockedList* msgList;
    bool ownsMsgList;
    void* userData;
    pthread_t thread;
};

#endif

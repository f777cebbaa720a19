//------------------------------------------------------------------------------
//  nThread
//------------------------------------------------------------------------------
#include "kernel/nthread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace
{
/// what the system accepts as the smallest thread stack
size_t MinStackSize()
{
    long min = sysconf(_SC_THREAD_STACK_MIN);
    // sysconf answers -1 when the limit is unknown, so the compile-time minimum is used instead.
    return (min > 0) ? size_t(min) : size_t(PTHREAD_STACK_MIN);
}

/// requested bytes, 4096 for 0, at least the system minimum, whole pages
size_t EffectiveStackSize(int requested)
{
    size_t size = (requested > 0) ? size_t(requested) : 4096;
    if (size < MinStackSize())
    {
        size = MinStackSize();
    }
    const long page = sysconf(_SC_PAGESIZE);
    if (page > 0)
    {
        // Rounds up to a whole page. With a 16384-byte minimum and 4096-byte pages, a request of
        // 10000 gives 16384 and a request of 20000 gives 20480.
        size = (size + size_t(page) - 1) / size_t(page) * size_t(page);
    }
    return size;
}
}

nThread::nThread(ThreadFunc _thread_func, int _priority, int stackSize, WakeupFunc _wakeupFunc, nLockedList* _msgList,
                 void* _userData) :
    stopRequested(false),
    finished(false),
    threadFunc(_thread_func),
    wakeupFunc(_wakeupFunc),
    priority(_priority),
    msgList(_msgList),
    ownsMsgList(false),
    userData(_userData),
    thread()
{
    n_assert(_thread_func);
    // Without a list from the caller, the thread makes its own and frees it on destruction.
    if (!this->msgList)
    {
        this->msgList = new nLockedList;
        this->ownsMsgList = true;
    }

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, EffectiveStackSize(stackSize));
    const int rc = pthread_create(&this->thread, &attr, ThreadProc, this);
    pthread_attr_destroy(&attr);
    if (rc != 0)
    {
        // A failed pthread_create ends the process as an assertion failure.
        n_assert_failed("this->thread", __FILE__, __LINE__);
    }

    // the thread function runs once this returns
    this->startedEvent.Wait();
}

nThread::~nThread()
{
    // The flag is set first. The wakeup callback can then rouse a thread blocked elsewhere so it
    // sees the flag, and the stop event releases WaitForStopSignal.
    this->stopRequested = true;
    if (this->wakeupFunc)
    {
        this->wakeupFunc(this);
    }
    this->stopEvent.Signal();

    timespec limit;
    clock_gettime(CLOCK_REALTIME, &limit);
    // pthread_timedjoin_np takes an absolute CLOCK_REALTIME deadline. For example, 700000000 ns
    // plus 500000000 ns becomes one more second and 200000000 ns.
    limit.tv_nsec += 500 * 1000000L;
    if (limit.tv_nsec >= 1000000000L)
    {
        limit.tv_sec += 1;
        limit.tv_nsec -= 1000000000L;
    }
    if (pthread_timedjoin_np(this->thread, nullptr, &limit) != 0)
    {
        // freeing the events and the list under a running thread would
        // crash it later: wait for its end instead
        n_log_print("nThread: thread did not end within 500 ms, waiting for it\n");
        pthread_join(this->thread, nullptr);
    }

    // The owned list is freed only after the thread has ended.
    if (this->ownsMsgList)
    {
        this->DeleteOwnedMsgList();
    }
}

void* nThread::ThreadProc(void* arg)
{
    nThread* self = static_cast<nThread*>(arg);
    ApplyPriority(self->priority);
    const int exitCode = self->threadFunc(self);
    // The thread function's int result travels as the pthread return pointer.
    return reinterpret_cast<void*>(intptr_t(exitCode));
}

void nThread::ApplyPriority(int prio)
{
    // niceness of the calling thread; raising it needs privileges, so a
    // refusal simply leaves the default
    int delta = 0;
    // Priority 0 makes the thread one step nicer, 2 one step less nice, and any other value, such
    // as 1, keeps the default.
    switch (prio)
    {
    case 0:
        delta = 1;
        break;
    case 2:
        delta = -1;
        break;
    default:
        return;
    }
    // getpriority with PRIO_PROCESS and a thread id acts on that single thread on Linux, which is
    // why the kernel thread id is fetched.
    const id_t tid = id_t(syscall(SYS_gettid));
    // getpriority can legitimately return -1, so only errno tells a failure apart.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, tid);
    if (errno == 0)
    {
        setpriority(PRIO_PROCESS, tid, current + delta);
    }
}

void nThread::DeleteOwnedMsgList()
{
    this->msgList->Lock();
    nNode* node;
    while ((node = this->msgList->RemHead()) != nullptr)
    {
        // Payloads are released with free, so messages put into an owned list must hold
        // malloc-allocated data.
        free(node->GetPtr());
        delete node;
    }
    this->msgList->Unlock();
    delete this->msgList;
    this->msgList = nullptr;
}

void nThread::SignalStarted()
{
    this->startedEvent.Signal();
}

void nThread::WaitForStopSignal()
{
    this->stopEvent.Wait();
    // The finished flag is set only after the stop signal has arrived.
    this->finished = true;
}

void* nThread::LockUserData()
{
    if (!this->userData)
    {
        return nullptr;
    }
    // Callers must pair this with UnlockUserData.
    this->userDataMutex.lock();
    return this->userData;
}

void nThread::UnlockUserData()
{
    // LockUserData() took no lock without user data
    if (this->userData)
    {
        this->userDataMutex.unlock();
    }
}

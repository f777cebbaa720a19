//------------------------------------------------------------------------------
//  nTimeServer
//------------------------------------------------------------------------------
#include "kernel/ntimeserver.h"
#include "kernel/nkernelserver.h"

#include <cmath>
#include <ctime>

N_IMPLEMENT_CLASS_CMDS(nTimeServer, "nroot")

N_IMPLEMENT_SINGLETON_AS(nTimeServer, 0 != Singleton)

nTimeServer::nTimeServer() :
    stopped(false),
    frameTimeEnabled(false),
    frameTime(0.0),
    lockDeltaT(0.0),
    waitDeltaT(0.0),
    lockTime(0.0),
    baseCounter(ReadCounter()),
    stopCounter(0)
{
    N_SINGLETON_CONSTRUCT(nTimeServer);
}

nTimeServer::~nTimeServer()
{
    N_SINGLETON_DESTRUCT(nTimeServer);
}


int64_t nTimeServer::ReadCounter()
{
    // monotonic: never jumps with the wall clock, so frame times stay sane
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + int64_t(ts.tv_nsec);
}

int64_t nTimeServer::CounterFrequency()
{
    return 1000000000;
}

double nTimeServer::GetTime() const
{
    if (this->lockDeltaT > 0.0)
    {
        return this->lockTime;
    }
    const int64_t counter = this->stopped ? this->stopCounter : ReadCounter();
    return double(counter - this->baseCounter) / double(CounterFrequency());
}

void nTimeServer::ResetTime()
{
    this->lockTime = 0.0;
    this->baseCounter = ReadCounter();
}

void nTimeServer::SetTime(double t)
{
    this->lockTime = t;
    if (this->frameTimeEnabled)
    {
        this->frameTime = t;
    }
    // the stop reading makes a stopped clock answer t as well
    const int64_t now = ReadCounter();
    this->stopCounter = now;
    // rounded: truncation would put every set time up to a tick early
    this->baseCounter = now - std::llround(t * double(CounterFrequency()));
}

void nTimeServer::StopTime()
{
    if (this->stopped)
    {
        n_log_print("Time already stopped!\n");
        return;
    }
    this->stopped = true;
    this->stopCounter = ReadCounter();
}

void nTimeServer::StartTime()
{
    if (!this->stopped)
    {
        n_log_print("Time already started!\n");
        return;
    }
    this->stopped = false;
    // skip the stopped interval so the time resumes where it stopped
    this->baseCounter += ReadCounter() - this->stopCounter;
}

void nTimeServer::LockDeltaT(double dt)
{
    n_assert(dt >= 0.0);
    if (dt > 0.0)
    {
        // read before the change: a locked clock keeps its locked time
        this->lockTime = this->GetTime();
        this->lockDeltaT = dt;
    }
    else
    {
        // real time continues from the locked value
        this->SetTime(this->lockTime);
        this->lockDeltaT = 0.0;
    }
}

void nTimeServer::WaitDeltaT(double dt)
{
    n_assert(dt >= 0.0);
    this->waitDeltaT = dt;
}

void nTimeServer::Trigger()
{
    if ((this->lockDeltaT > 0.0) && !this->stopped)
    {
        this->lockTime += this->lockDeltaT;
    }
    if (this->waitDeltaT > 0.0)
    {
        // sleeps whole milliseconds, truncated
        n_sleep_seconds(this->waitDeltaT);
    }
    if (this->frameTimeEnabled)
    {
        this->frameTime = this->GetTime();
    }
}

void nTimeServer::EnableFrameTime()
{
    this->frameTimeEnabled = true;
    this->frameTime = this->GetTime();
}

void nTimeServer::DisableFrameTime()
{
    this->frameTimeEnabled = false;
}

double nTimeServer::GetFrameTime() const
{
    return this->frameTimeEnabled ? this->frameTime : this->GetTime();
}

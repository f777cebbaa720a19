//------------------------------------------------------------------------------
//  nProfiler
//------------------------------------------------------------------------------
#include "kernel/nprofiler.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"

#include <cstdio>

nProfiler::nProfiler() :
    startTime(0.0),
    isStarted(false),
    accumTime(0.0)
{
}

// The profiler publishes into /sys/var/<name>, reusing an existing variable, so profilers with the
// same name share it. snprintf cuts paths longer than N_MAXPATH-1. State is reset here.
void nProfiler::Initialize(const char* name)
{
    n_assert(name);
    char path[N_MAXPATH];
    snprintf(path, sizeof(path), "/sys/var/%s", name);
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* var = ks->Lookup(path);
    if (!var)
    {
        var = ks->New("nenv", path);
    }
    n_assert2(var->IsA("nenv"), "a profiler publishes into an nenv variable");
    this->refVar = static_cast<nEnv*>(var);
    this->startTime = 0.0;
    this->accumTime = 0.0;
    this->isStarted = false;
}

void nProfiler::Start()
{
    // Calling Start while running first publishes the interval so far, as Stop does.
    if (this->isStarted)
    {
        this->Stop();
    }
    this->startTime = nTimeServer::Instance()->GetTime();
    this->isStarted = true;
}

void nProfiler::Stop()
{
    if (this->isStarted)
    {
        this->Publish(nTimeServer::Instance()->GetTime() - this->startTime);
        this->isStarted = false;
    }
}

// The interval is added to the running total and the total is published: intervals of 0.002 s and
// 0.003 s publish 2 ms, then 5 ms.
void nProfiler::StopAccum()
{
    n_assert(this->isStarted);
    this->accumTime += nTimeServer::Instance()->GetTime() - this->startTime;
    this->Publish(this->accumTime);
    this->isStarted = false;
}

void nProfiler::ResetAccum()
{
    this->accumTime = 0.0;
    if (this->refVar.isvalid())
    {
        this->Publish(0.0);
    }
}

void nProfiler::Publish(double seconds)
{
    // the variable must be Void or Float; nEnv asserts that
    this->refVar->SetF(float(seconds * 1000.0));
}

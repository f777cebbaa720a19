//------------------------------------------------------------------------------
//  nStartupChecker
//------------------------------------------------------------------------------
#include "kernel/nstartupchecker.h"
#include "platform/system/deviceprobe.h"
#include "platform/system/instancelock.h"
#include "platform/system/messagebox.h"

nStartupChecker::nStartupChecker() :
    globalMutex(nullptr)
{
}

nStartupChecker::~nStartupChecker()
{
    delete this->globalMutex;
    this->globalMutex = nullptr;
}

void nStartupChecker::ShowError(const nString& errorTitle, const nString& errorMsg)
{
    platform::MessageBox(errorMsg.Get(), errorTitle.Get(), platform::MB_OK | platform::MB_ICONERROR);
}

bool nStartupChecker::CheckAlreadyRunning(const nString& vendorName, const nString& appName,
                                          const nString& windowTitle, const nString& errorTitle,
                                          const nString& errorMsg)
{
    n_assert(0 == this->globalMutex);
    // no portable way to find and raise the other instance's window
    (void)windowTitle;

    nString mutexName = vendorName;
    mutexName.Append("_");
    mutexName.Append(appName);
    this->globalMutex = new platform::InstanceLock;
    // a lock that cannot be made at all says nothing about another
    // instance: the start goes on, as with a failed mutex creation
    if (platform::InstanceLock::AlreadyExists == this->globalMutex->Create(mutexName.Get()))
    {
        ShowError(errorTitle, errorMsg);
        return true;
    }
    return false;
}

bool nStartupChecker::CheckDirect3D9(const nString& errorTitle, const nString& errorMsg)
{
    if (!platform::CanOpenGraphicsContext())
    {
        ShowError(errorTitle, errorMsg);
        return false;
    }
    return true;
}

bool nStartupChecker::CheckDirectSound8(const nString& errorTitle, const nString& errorMsg)
{
    if (!platform::CanOpenAudioDevice())
    {
        ShowError(errorTitle, errorMsg);
        return false;
    }
    return true;
}

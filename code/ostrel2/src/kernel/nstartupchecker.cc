//------------------------------------------------------------------------------
//  nStartupChecker
//------------------------------------------------------------------------------
#include "kernel/nstartupchecker.h"
#include "kernel/ntypes.h"
#include "platform/system/deviceprobe.h"
#include "platform/system/instancechannel.h"
#include "platform/system/instancelock.h"
#include "platform/system/messagebox.h"
#include "platform/window/window.h"

namespace
{
/// the running instance answers at once from a thread of its own; this
/// only bounds the wait for one that hangs
const int AskTimeoutMs = 2000;
}

nStartupChecker::nStartupChecker() :
    globalMutex(nullptr),
    channel(nullptr)
{
}

nStartupChecker::~nStartupChecker()
{
    // the socket goes before the lock: only the lock's holder may replace it
    delete this->channel;
    this->channel = nullptr;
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
    nString mutexName = vendorName;
    mutexName.Append("_");
    mutexName.Append(appName);
    this->globalMutex = new platform::InstanceLock;
    const platform::InstanceLock::Result result = this->globalMutex->Create(mutexName.Get());
    const std::string& note = this->globalMutex->GetNote();
    if (platform::InstanceLock::Failed == result)
    {
        // a lock that cannot be made at all says nothing about another
        // instance: the start goes on, as with a failed mutex creation
        n_log_print("nStartupChecker: no folder can hold the single-instance lock (%s), running without it!\n",
                    note.empty() ? "no lock name" : note.c_str());
        return false;
    }
    if (!note.empty())
    {
        n_log_print("nStartupChecker: passed over for the single-instance lock: %s\n", note.c_str());
    }
    if (platform::InstanceLock::Created == result)
    {
        // a later start asks this instance to bring its window forward
        this->channel = new platform::InstanceChannel;
        this->channel->Listen(this->globalMutex->GetFolder(), mutexName.Get(), [](const std::string& title) {
            return platform::window::RequestFront(WindowClassName, title);
        });
        return false;
    }
    // the running instance's window comes forward, or the box tells why
    // nothing starts; its socket is in the folder the lock was found in
    if (platform::InstanceChannel::Yes != platform::InstanceChannel::Ask(this->globalMutex->GetFolder(),
                                                                         mutexName.Get(), windowTitle.Get(),
                                                                         AskTimeoutMs))
    {
        ShowError(errorTitle, errorMsg);
    }
    return true;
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

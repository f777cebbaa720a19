//------------------------------------------------------------------------------
//  foundation/server.cc
//------------------------------------------------------------------------------
#include "foundation/server.h"
#include "file/nopkfileserver.h"
#include "foundation/refcounted.h"
#include "kernel/nkernelserver.h"
#include "kernel/nservertable.h"
#include "locale/nlocaleserver.h"
#include "misc/ncaptureserver.h"
#include "misc/nprefserver.h"
#include "package/ostrel2package.h"
#include "script/nscriptserver.h"

namespace Foundation
{
N_IMPLEMENT_SINGLETON_AS(Foundation::Server, 0 != Server::Singleton)

Server::Server(const nString& vendor, const nString& app, const nString& windowTitle) :
    isOpen(false),
    appName(app),
    vendorName(vendor),
    kernelServer(0),
    logHandler(windowTitle.Get())
{
    // The singleton must not exist yet; constructing a second server asserts.
    N_SINGLETON_CONSTRUCT_AS(Foundation::Server, 0 == Server::Singleton);
    // Each slot starts with the table's standard class, so SetServerClass can swap single slots
    // before Open creates them.
    for (int i = 0; i < nServerTable::NumSlots; i++)
    {
        this->serverClasses[i] = nServerTable::ClassName(nServerTable::Slot(i));
    }

    // The kernel exists from construction on, so callers can set assigns such as "home" before
    // Open.
    this->kernelServer = new nKernelServer;
    EnginePackages(this->kernelServer);

    // The handler is a member; the destructor unhooks it before deleting the kernel.
    this->kernelServer->SetLogHandler(&this->logHandler);
}

Server::~Server()
{
    n_assert(!this->isOpen);
    // Runs while the kernel and its log handler still exist, so every leaked object is written to
    // the log. It also unlinks them from the live list.
    RefCounted::DumpRefCountingLeaks();

    this->kernelServer->SetLogHandler(0);
    delete this->kernelServer;
    this->kernelServer = 0;

    N_SINGLETON_DESTRUCT(Foundation::Server);
}


nScriptServer* Server::GetScriptServer() const
{
    // Only valid after Open has created the servers; the slot's reference is cast to the script
    // server.
    return static_cast<nScriptServer*>(this->servers[nServerTable::Script].get());
}

void Server::MountArchives()
{
    // The cast holds because Open replaced the file server with "nopkfileserver" before calling
    // this.
    nOpkFileServer* fileServer = static_cast<nOpkFileServer*>(this->kernelServer->GetFileServer());
    // Three folders are searched for files with the "opk" extension.
    fileServer->ParseDirectory("home:", "opk");
    fileServer->ParseDirectory("home:export", "opk");
    fileServer->ParseDirectory("home:data", "opk");
}

void Server::CreateServers()
{
    for (int i = 0; i < nServerTable::NumSlots; i++)
    {
        // Every slot gets an object of its chosen class at the table's path, in slot order.
        this->servers[i] =
            this->kernelServer->New(this->serverClasses[i].Get(), nServerTable::Path(nServerTable::Slot(i)));
    }
}

bool Server::SetServerClass(const nString& path, const nString& className)
{
    n_assert2(!this->isOpen, "server classes are chosen before Open");
    // An unknown path gives NumSlots, and nothing is changed.
    const nServerTable::Slot slot = nServerTable::Find(path.Get());
    if (nServerTable::NumSlots == slot)
    {
        return false;
    }
    this->serverClasses[slot] = className;
    return true;
}

bool Server::Open()
{
    n_assert(this->kernelServer);
    n_assert(!this->isOpen);

    // archives first: every later file access must see their contents
    this->kernelServer->ReplaceFileServer("nopkfileserver");
    // Mounting before CreateServers means the servers already see the archive contents when they
    // are created.
    this->MountArchives();
    this->CreateServers();

    nPrefServer* prefServer = static_cast<nPrefServer*>(this->servers[nServerTable::Pref].get());
    prefServer->SetCompanyName(this->vendorName);
    prefServer->SetApplicationName(this->appName);

    nFileServer2* fileServer = this->kernelServer->GetFileServer();
    nString appData;
    // With vendor "V" and app "A" this gives "user:V/A", which becomes the "appdata" assign.
    appData.Format("user:%s/%s", this->vendorName.Get(), this->appName.Get());
    fileServer->SetAssign("appdata", appData);

    // Screen captures go under the user's appdata folder.
    static_cast<nCaptureServer*>(this->servers[nServerTable::Capture].get())->SetBaseDirectory("appdata:capture");

    // Both resource roots are plain "nroot" objects; Close releases them.
    this->resourcePools[GfxPool] = this->kernelServer->New("nroot", "/res/gfx");
    this->resourcePools[GuiPool] = this->kernelServer->New("nroot", "/res/gui");

    const bool hasProject = !this->projectDirectory.IsEmpty();
    // Without a project folder, "proj" points where "home" points, so later "proj:" paths still
    // resolve.
    fileServer->SetAssign("proj", hasProject ? this->projectDirectory : fileServer->GetAssign("home"));

    // Opened only after "proj" and "appdata" are assigned.
    static_cast<nLocaleServer*>(this->servers[nServerTable::Locale].get())->Open();

    // script errors are fatal in the script server; nothing to examine here
    nScriptServer* scriptServer = this->GetScriptServer();
    nString result;
    // The start-up script comes from the project when one is set. Its "OnStartup" procedure runs
    // right after it.
    scriptServer->RunScript(hasProject ? "proj:data/scripts/startup.tcl" : "home:data/scripts/startup.tcl", result);
    scriptServer->Run("OnStartup", result);

    // Set only at the end; Close and the destructor both check it.
    this->isOpen = true;
    return true;
}

void Server::ReleaseServers()
{
    // Only the table's released slots, in its order. Any other server is left to the kernel's
    // object tree.
    for (int i = 0; i < nServerTable::NumReleased(); i++)
    {
        const nServerTable::Slot slot = nServerTable::ReleasedAt(i);
        // Slots that are already invalid are skipped.
        if (this->servers[slot].isvalid())
        {
            this->servers[slot]->Release();
            // The reference is cleared so the slot no longer points at the released server.
            this->servers[slot].invalidate();
        }
    }
}

void Server::Close()
{
    n_assert(this->isOpen);
    n_assert(this->kernelServer);

    nString result;
    // Runs first, while the servers and resource roots still exist.
    this->GetScriptServer()->Run("OnShutdown", result);

    for (int i = 0; i < NumPools; i++)
    {
        this->resourcePools[i]->Release();
        // The root's reference must read invalid right after this Release.
        n_assert(!this->resourcePools[i].isvalid());
    }
    // The resource roots go before the servers.
    this->ReleaseServers();
    this->isOpen = false;
}
}

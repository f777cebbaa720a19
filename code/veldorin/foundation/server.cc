//------------------------------------------------------------------------------
//  foundation/server.cc
//------------------------------------------------------------------------------
#include "foundation/server.h"
#include "audio3/directsoundpackage.h"
#include "file/nopkfileserver.h"
#include "foundation/refcounted.h"
#include "gfx2/direct3d9package.h"
#include "gui/guipackage.h"
#include "input/directinput8package.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
#include "locale/nlocaleserver.h"
#include "misc/ncaptureserver.h"
#include "misc/nprefserver.h"
#include "script/nscriptserver.h"
#include "video/directshowpackage.h"

namespace
{
struct ServerSlot
{
    const char* path;
    const char* className;
};

/// indexed by Server::ServerIndex: the creation order
const ServerSlot ServerSlots[] = {
    {"/sys/servers/script", "ntclserver"},
    {"/sys/servers/console", "nconserver"},
    {"/sys/servers/gfx", "nd3d9server"},
    {"/sys/servers/scene", "nsceneserver"},
    {"/sys/servers/variable", "nvariableserver"},
    {"/sys/servers/resource", "nresourceserver"},
    {"/sys/servers/input", "ndi8server"},
    {"/sys/servers/anim", "nanimationserver"},
    {"/sys/servers/audio", "ndsoundserver3"},
    {"/sys/servers/particle", "nparticleserver"},
    {"/sys/servers/particle2", "nparticleserver2"},
    {"/sys/servers/gui", "nguiserver"},
    {"/sys/servers/shadow", "nshadowserver2"},
    {"/sys/servers/video", "ndshowserver"},
    {"/sys/servers/locale", "nlocaleserver"},
    {"/sys/servers/capture", "ncaptureserver"},
    {"/sys/servers/pref", "nwin32prefserver"},
    {"/sys/servers/sql", "nsqlite3server"},
};
}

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
    static_assert(sizeof(ServerSlots) / sizeof(ServerSlots[0]) == NumServers, "one slot per server");
    N_SINGLETON_CONSTRUCT_AS(Foundation::Server, 0 == Server::Singleton);
    for (int i = 0; i < NumServers; i++)
    {
        this->serverClasses[i] = ServerSlots[i].className;
    }

    this->kernelServer = new nKernelServer;
    // the device packages' classes derive from classes of the main package
    this->kernelServer->AddPackage(Ostrel2Package);
    this->kernelServer->AddPackage(DirectInput8Package);
    this->kernelServer->AddPackage(Direct3D9Package);
    this->kernelServer->AddPackage(DirectSoundPackage);
    this->kernelServer->AddPackage(GuiPackage);
    this->kernelServer->AddPackage(DirectShowPackage);

    this->kernelServer->SetLogHandler(&this->logHandler);
}

Server::~Server()
{
    n_assert(!this->isOpen);
    RefCounted::DumpRefCountingLeaks();

    this->kernelServer->SetLogHandler(0);
    delete this->kernelServer;
    this->kernelServer = 0;

    N_SINGLETON_DESTRUCT(Foundation::Server);
}


nScriptServer* Server::GetScriptServer() const
{
    return static_cast<nScriptServer*>(this->servers[ScriptServer].get());
}

void Server::MountArchives()
{
    nOpkFileServer* fileServer = static_cast<nOpkFileServer*>(this->kernelServer->GetFileServer());
    fileServer->ParseDirectory("home:", "opk");
    fileServer->ParseDirectory("home:export", "opk");
    fileServer->ParseDirectory("home:data", "opk");
}

void Server::CreateServers()
{
    for (int i = 0; i < NumServers; i++)
    {
        this->servers[i] = this->kernelServer->New(this->serverClasses[i].Get(), ServerSlots[i].path);
    }
}

bool Server::SetServerClass(const nString& path, const nString& className)
{
    n_assert2(!this->isOpen, "server classes are chosen before Open");
    for (int i = 0; i < NumServers; i++)
    {
        if (path == ServerSlots[i].path)
        {
            this->serverClasses[i] = className;
            return true;
        }
    }
    return false;
}

bool Server::Open()
{
    n_assert(this->kernelServer);
    n_assert(!this->isOpen);

    // archives first: every later file access must see their contents
    this->kernelServer->ReplaceFileServer("nopkfileserver");
    this->MountArchives();
    this->CreateServers();

    nPrefServer* prefServer = static_cast<nPrefServer*>(this->servers[PrefServer].get());
    prefServer->SetCompanyName(this->vendorName);
    prefServer->SetApplicationName(this->appName);

    nFileServer2* fileServer = this->kernelServer->GetFileServer();
    nString appData;
    appData.Format("user:%s/%s", this->vendorName.Get(), this->appName.Get());
    fileServer->SetAssign("appdata", appData);

    static_cast<nCaptureServer*>(this->servers[CaptureServer].get())->SetBaseDirectory("appdata:capture");

    this->resourcePools[GfxPool] = this->kernelServer->New("nroot", "/res/gfx");
    this->resourcePools[GuiPool] = this->kernelServer->New("nroot", "/res/gui");

    const bool hasProject = !this->projectDirectory.IsEmpty();
    fileServer->SetAssign("proj", hasProject ? this->projectDirectory : fileServer->GetAssign("home"));

    static_cast<nLocaleServer*>(this->servers[LocaleServer].get())->Open();

    // script errors are fatal in the script server; nothing to examine here
    nScriptServer* scriptServer = this->GetScriptServer();
    nString result;
    scriptServer->RunScript(hasProject ? "proj:data/scripts/startup.tcl" : "home:data/scripts/startup.tcl", result);
    scriptServer->Run("OnStartup", result);

    this->isOpen = true;
    return true;
}

void Server::ReleaseServers()
{
    // locale and preferences are left to the kernel's object tree
    static const ServerIndex releaseOrder[] = {
        SqlServer,       CaptureServer, ShadowServer,   VideoServer, GuiServer,   ParticleServer,
        ParticleServer2, AudioServer,   AnimServer,     InputServer, VariableServer, SceneServer,
        GfxServer,       ResourceServer, ConServer,     ScriptServer,
    };
    for (ServerIndex index : releaseOrder)
    {
        if (this->servers[index].isvalid())
        {
            this->servers[index]->Release();
            this->servers[index].invalidate();
        }
    }
}

void Server::Close()
{
    n_assert(this->isOpen);
    n_assert(this->kernelServer);

    nString result;
    this->GetScriptServer()->Run("OnShutdown", result);

    for (int i = 0; i < NumPools; i++)
    {
        this->resourcePools[i]->Release();
        n_assert(!this->resourcePools[i].isvalid());
    }
    this->ReleaseServers();
    this->isOpen = false;
}
}

#ifndef FOUNDATION_SERVER_H
#define FOUNDATION_SERVER_H
//------------------------------------------------------------------------------
//  Foundation::Server
//
//  The framework's bridge to the engine. Constructing it creates the kernel,
//  registers the engine's class packages and installs the log handler that
//  writes the log file named after the window title. Open() puts the archive
//  file server in place of the plain one and mounts the archives before
//  anything else reads a file, creates the engine servers of the engine's
//  server table (kernel/nservertable.h) at their paths and in its order, sets the framework's assigns and runs the start-up script and its
//  "OnStartup" procedure. Close() runs "OnShutdown" and releases the servers;
//  the locale and preference servers go with the kernel's object tree.
//  Destroying it names every framework object still alive in the log, then
//  destroys the kernel.
//
//  Tests and tools that keep their data outside the executable's project
//  folder set the "home" assign after construction and before Open(): the
//  assigns live in the object tree and survive the file server's
//  replacement.
//
//  Not a Foundation::RefCounted object: the application owns it directly.
//------------------------------------------------------------------------------
#include "kernel/nref.h"
#include "kernel/nservertable.h"
#include "kernel/nsingleton.h"
#include "kernel/nwin32loghandler.h"
#include "util/nstring.h"

class nKernelServer;
class nRoot;
class nScriptServer;

namespace Foundation
{
class Server
{
    N_DECLARE_SINGLETON(Server)
public:
    /// the window title names the log file
    Server(const nString& vendorName, const nString& appName, const nString& windowTitle);
    ~Server();

    /// a non-empty folder becomes "proj" and holds the start-up script
    void SetProjectDirectory(const nString& path) { this->projectDirectory = path; }
    const nString& GetProjectDirectory() const { return this->projectDirectory; }
    /// kept for the application, not used here
    void SetStartupSetting(const nString& setting) { this->startupSetting = setting; }
    const nString& GetStartupSetting() const { return this->startupSetting; }
    /// the names the user's folders are built from
    const nString& GetVendorName() const { return this->vendorName; }
    const nString& GetAppName() const { return this->appName; }

    /// before Open: the class of the engine server at that path
    /// ("/sys/servers/scene") is another one, a subclass of the standard
    /// class; false for a path that is no server slot
    bool SetServerClass(const nString& path, const nString& className);

    /// always true: every failure on the way is fatal
    bool Open();
    void Close();
    bool IsOpen() const { return this->isOpen; }

    nKernelServer* GetKernelServer() const { return this->kernelServer; }
    /// the engine script server at /sys/servers/script (open only)
    nScriptServer* GetScriptServer() const;
    /// the graphics resource root "/res/gfx" (open only)
    nRoot* GetGfxResourceRoot() const { return this->resourcePools[GfxPool].get(); }
    /// the GUI resource root "/res/gui" (open only)
    nRoot* GetGuiResourceRoot() const { return this->resourcePools[GuiPool].get(); }

private:
    enum PoolIndex
    {
        GfxPool,
        GuiPool,
        NumPools
    };

    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    void MountArchives();
    void CreateServers();
    void ReleaseServers();


    bool isOpen;
    nString projectDirectory;
    nString appName;
    nString vendorName;
    nString startupSetting;
    nKernelServer* kernelServer;
    nWin32LogHandler logHandler;
    nString serverClasses[nServerTable::NumSlots];
    nRef<nRoot> servers[nServerTable::NumSlots];
    nRef<nRoot> resourcePools[NumPools];
};
}
#endif

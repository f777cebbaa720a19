#ifndef N_KERNELSERVER_H
#define N_KERNELSERVER_H
//------------------------------------------------------------------------------
//  nKernelServer: the process-wide owner of the class registry, the object
//  tree, the current working object, the log handler and the servers every
//  program needs (files, persistence, remote access, time).
//
//  Every operation on the registry, the tree or the log handler runs under
//  the kernel mutex; the mutex is recursive, so they call each other freely.
//------------------------------------------------------------------------------
#include "kernel/nclass.h"
#include "kernel/nsingleton.h"
#include "kernel/ntypes.h"
#include "util/nhashlist.h"
#include "util/nlist.h"

#include <mutex>

class nDefaultLogHandler;
class nEnv;
class nFileServer2;
class nLogHandler;
class nObject;
class nPersistServer;
class nRemoteServer;
class nRoot;
class nTimeServer;
class nWin32Wrapper;

/// the longest path New() and Lookup() accept, terminator included
#define N_MAXPATH (512)

class nKernelServer
{
    N_DECLARE_SINGLETON(nKernelServer)
public:
    typedef void (*PackageFunc)(nKernelServer* ks);

    nKernelServer();
    ~nKernelServer();

    /// register the classes of a package
    void AddPackage(PackageFunc func);
    /// register one class unless its name is taken
    void AddModule(const char* name, nClass::InitFunc initFunc, nClass::NewFunc newFunc);
    /// make a registered class the super class of another; fatal when missing
    void AddClass(const char* superClassName, nClass* cl);
    nClass* FindClass(const char* className);
    nClass* OpenClass(const char* className);

    /// an unnamed, unlinked object with a count of 1; null for unknown classes
    nObject* CreateInstance(const char* className);
    /// the object at the path, created with any missing parents; fatal on failure
    nRoot* New(const char* className, const char* path);
    /// as New(), but failures are printed and answer null
    nRoot* NewNoFail(const char* className, const char* path);
    /// CreateInstance(), fatal when the class is unknown
    nObject* NewUnnamed(const char* className);
    /// the object at the path, or null
    nRoot* Lookup(const char* path);
    /// the same for a path of `length` bytes that need not end there
    nRoot* Lookup(const char* path, size_t length);
    /// load an object file through the persist server
    nObject* Load(const char* path);

    nRoot* GetCwd() const { return this->cwd; }
    void SetCwd(nRoot* obj);
    void PushCwd(nRoot* obj);
    /// back to the working object saved by PushCwd(); the root when that
    /// one died meanwhile
    nRoot* PopCwd();
    /// a dying object stops being the working object or a saved one
    void ForgetCwd(nRoot* obj);
    nRoot* GetRoot() const { return this->root; }

    /// closes the current handler and opens the given one; null restores the
    /// default handler
    void SetLogHandler(nLogHandler* handler);
    nLogHandler* GetLogHandler() const { return this->curLogHandler; }
    void Print(const char* format, ...) N_PRINTF_FORMAT(2, 3);
    void Message(const char* format, ...) N_PRINTF_FORMAT(2, 3);

    /// put an object of another file server class in place of the current one
    void ReplaceFileServer(const char* className);
    void UpdateMemoryStats();

    nFileServer2* GetFileServer() const { return this->fileServer; }
    nPersistServer* GetPersistServer() const { return this->persistServer; }
    nTimeServer* GetTimeServer() const { return this->timeServer; }
    nRemoteServer* GetRemoteServer() const { return this->remoteServer; }
    /// the first of the objects the kernel made itself (its servers and
    /// variables) that is the object or lies below it; null when none.
    /// Those live as long as the kernel: nothing may delete them.
    nRoot* FindKernelObject(nRoot* obj) const;
    /// all registered classes in registration order
    const nHashList& GetClassList() const { return this->classList; }

    /// the kernel mutex, for callers that group several operations
    void Lock() { this->mutex.lock(); }
    void Unlock() { this->mutex.unlock(); }

private:
    nKernelServer(const nKernelServer&) = delete;
    nKernelServer& operator=(const nKernelServer&) = delete;

    nRoot* NewObject(const char* className, const char* path, bool dieOnError);
    void ReleaseClasses();


    nFileServer2* fileServer;
    nPersistServer* persistServer;
    nTimeServer* timeServer;
    nRemoteServer* remoteServer;
    nList* hardRefServer;
    /// registration order and lookup by name in one
    nHashList classList;
    nRoot* root;
    nRoot* cwd;
    nList cwdList;
    /// popped nodes of the cwd stack, for the next pushes
    nList spareCwdNodes;
    nDefaultLogHandler* defaultLogHandler;
    nLogHandler* curLogHandler;
    nEnv* varMemHighWaterSize;
    nEnv* varMemTotalSize;
    nEnv* varMemTotalCount;
    std::recursive_mutex mutex;
    nWin32Wrapper* win32Wrapper;
};

#endif

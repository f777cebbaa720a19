#ifndef N_RESOURCESERVER_H
#define N_RESOURCESERVER_H
//------------------------------------------------------------------------------
//  nResourceServer: keeps the resources in one pool per resource type under
//  /sys/share/rsrc/ and shares them by name: a resource's object name is
//  made from its file name, so equal requests meet in one object. The pool
//  operations load, unload and restore every resource of a type mask.
//
//  It owns the loader thread: resources queued with AddLoaderJob() get
//  their read (nResourceRead: file bytes into memory) run there, one at a
//  time, and then wait in the list of read jobs. The per-frame step,
//  Trigger(), runs on the main thread and finishes them: LoadResource()
//  creates the device objects and publishes the resource as Valid. The
//  loader thread takes no lock but the job lists' mutex and touches no
//  resource beyond its job node and read, so dropping a job (Unload(), the
//  last Release()) never waits for it: a read in progress is handed over
//  and deleted by the thread when it ends.
//
//  The pools stay in the object tree when the server goes; the server only
//  unloads what they hold.
//------------------------------------------------------------------------------
#include "kernel/nlockedlist.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "resource/nresource.h"
#include "util/nlist.h"
#include "util/nstring.h"

#include <memory>

class nClass;
class nResourceRead;
class nThread;

class nResourceServer : public nRoot
{
    N_DECLARE_SINGLETON(nResourceServer)

public:
    nResourceServer();

    /// the resource of that type named after the name, or null; the count
    /// stays as it is
    virtual nResource* FindResource(const nString& name, nResource::Type rsrcType);
    /// the existing resource with one more reference, or a new object of
    /// the class in the type's pool; the caller gives its reference back
    /// with Release()
    virtual nResource* NewResource(const nString& className, const nString& name, nResource::Type rsrcType);
    /// Unload() on every resource of the types in the mask (and bundles)
    virtual void UnloadResources(int rsrcTypeMask);
    /// Load() on every Unloaded resource of the types (and bundles); true
    /// when all of them loaded
    virtual bool LoadResources(int rsrcTypeMask);
    virtual void OnLost(int rsrcTypeMask);
    virtual void OnRestored(int rsrcTypeMask);

    /// the object whose children are the resources of that type; null once
    /// the pool was destroyed with the tree
    nRoot* GetResourcePool(nResource::Type rsrcType);
    /// the object name for a file name: its last 128 characters with path
    /// and wildcard characters made '_'; an empty name gets "unique%d"
    nString MakeResourceName(const nString& name);
    int GetNumResources(nResource::Type rsrcType);
    int GetResourceByteSize(nResource::Type rsrcType);

    /// queue an unloaded resource for the loader thread
    void AddLoaderJob(nResource* res);
    /// drop the resource's job wherever it is (queued, being read, read);
    /// nothing when it has none. Never waits for the loader thread.
    void RemLoaderJob(nResource* res);
    /// whether the resource has a job (queued, being read, read)
    bool IsLoaderJob(nResource* res);
    /// the per-frame step, on the main thread: loads every resource whose
    /// read is through; the number of them
    int Trigger();
    void StartLoaderThread();
    /// ends the thread; jobs still queued or read are dropped (they stay
    /// Unloaded)
    void StopLoaderThread();
    bool IsLoaderThreadRunning() const { return nullptr != this->loaderThread; }

protected:
    ~nResourceServer() override;

private:
    enum
    {
        NumPools = 10,
        /// every pool's bit
        AllTypes = (1 << NumPools) - 1,
    };

    /// run a member of nResource on every resource of the mask's pools
    template <class FUNC> void ForEachResource(int rsrcTypeMask, FUNC func);
    static int LoaderThreadFunc(nThread* thread);
    static void LoaderThreadWakeup(nThread* thread);

    int uniqueNameCounter;
    /// indexed by the type's bit number
    nRef<nRoot> refPools[NumPools];
    /// queued jobs; its mutex guards the members up to droppedRead too
    nLockedList jobList;
    /// jobs whose read is through, for Trigger()
    nList readList;
    /// the resource whose read runs on the loader thread, null when none
    /// or when its job was dropped meanwhile
    nResource* reading;
    /// the read of a job dropped while it ran; the loader thread deletes it
    std::unique_ptr<nResourceRead> droppedRead;
    nThread* loaderThread;
    nClass* resourceClass;
};

#endif

#ifndef N_RESOURCESERVER_H
#define N_RESOURCESERVER_H
//------------------------------------------------------------------------------
//  nResourceServer: keeps the resources in one pool per resource type under
//  /sys/share/rsrc/ and shares them by name: a resource's object name is
//  made from its file name, so equal requests meet in one object. The pool
//  operations load, unload and restore every resource of a type mask.
//
//  The pools stay in the object tree when the server goes; the server only
//  unloads what they hold.
//------------------------------------------------------------------------------
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "resource/nresource.h"
#include "util/nstring.h"

class nClass;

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
    /// Unload() on every resource of the types in the mask
    virtual void UnloadResources(int rsrcTypeMask);
    /// Load() on every Unloaded resource of the types; true when all loaded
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


    int uniqueNameCounter;
    /// indexed by the type's bit number
    nRef<nRoot> refPools[NumPools];
    nClass* resourceClass;
};

#endif

#ifndef N_REFCOUNTED_H
#define N_REFCOUNTED_H
//------------------------------------------------------------------------------
//  nRefCounted: plain reference-counted base for objects outside the object
//  tree (file objects and the like). The creator holds the first reference
//  implicitly: the Release() that finds the count at 0 deletes the object.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

class nRefCounted
{
public:
    nRefCounted() : refCount(0) {}
    void AddRef() { ++this->refCount; }
    /// deletes the object at count 0 and returns 0, else the new count
    int Release();
    int GetRefCount() const { return this->refCount; }

protected:
    virtual ~nRefCounted();

private:
    nRefCounted(const nRefCounted&) = delete;
    nRefCounted& operator=(const nRefCounted&) = delete;

    int refCount;
};

#endif

#ifndef N_REFERENCED_H
#define N_REFERENCED_H
//------------------------------------------------------------------------------
//  nReferenced: reference count plus the list of nRef handles that point at
//  the object. The handles never hold the object alive; they are cleared when
//  it dies.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/nlist.h"

class nReferenced
{
public:
    nReferenced();
    /// lower the count; destroys the object and returns true at 0
    virtual bool Release();
    void AddRef() { ++this->refCount; }
    int GetRefCount() const { return this->refCount; }
    /// link an nRef's node into the list of handles pointing here
    void AddObjectRef(nNode* refNode) { this->refList.AddTail(refNode); }

protected:
    virtual ~nReferenced();

    nList refList;
    int refCount;

private:
    nReferenced(const nReferenced&) = delete;
    nReferenced& operator=(const nReferenced&) = delete;
};

#endif

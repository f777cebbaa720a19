#ifndef FOUNDATION_REFCOUNTED_H
#define FOUNDATION_REFCOUNTED_H
//------------------------------------------------------------------------------
//  Foundation::RefCounted
//
//  Base of every framework object. An object starts with a count of 0 and
//  is owned by the Ptrs that hold it; the Release that takes the count to 0
//  deletes it. While it exists the object sits in one process-wide list of
//  live objects, so that whatever is still alive at shut-down can be named.
//------------------------------------------------------------------------------
#include "foundation/rtti.h"
#include "kernel/ntypes.h"
#include "util/nlist.h"
#include "util/nnode.h"

namespace Foundation
{
class RefCounted
{
public:
    static Rtti RTTI;
    /// the class's type record; the first virtual of every framework class
    virtual const Rtti* GetRtti() const;
    /// concrete classes supply their own
    virtual ~RefCounted() = 0;

    RefCounted();

    void AddRef() { this->refCount++; }
    void Release()
    {
        n_assert(this->refCount > 0);
        if (--this->refCount == 0)
        {
            delete this;
        }
    }
    int GetRefCount() const { return this->refCount; }

    /// the object's class is the given one or derives from it
    bool IsA(const Rtti* rtti) const;
    /// the object's class is exactly the given one
    bool IsInstanceOf(const Rtti* rtti) const { return this->GetRtti() == rtti; }

    /// number of framework objects alive in the process
    static int GetNumLiveObjects();
    /// prints every live object with address, count and class, and takes it
    /// off the list (the objects are not deleted); returns how many there were
    static int DumpRefCountingLeaks();

private:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    nNode objectListNode;
    int refCount;
};
}
#endif

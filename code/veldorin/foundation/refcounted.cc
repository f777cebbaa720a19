//------------------------------------------------------------------------------
//  foundation/refcounted.cc
//------------------------------------------------------------------------------
#include "foundation/refcounted.h"

namespace
{
// Built on first use, so objects may be created from any static
// constructor, and never destroyed: a process that ends from inside the run
// (a library calling exit) still holds objects, and the list's destructor
// would assert on them. Leaks are reported by the foundation server's
// shut-down instead.
nList& LiveObjects()
{
    static nList* liveObjects = new nList;
    return *liveObjects;
}
}

namespace Foundation
{
Rtti RefCounted::RTTI("Foundation::RefCounted", 0);

const Rtti* RefCounted::GetRtti() const
{
    return &RefCounted::RTTI;
}

RefCounted::RefCounted() :
    objectListNode(this),
    refCount(0)
{
    LiveObjects().AddTail(&this->objectListNode);
}

RefCounted::~RefCounted()
{
    n_assert(0 == this->refCount);
    // the shut-down leak report takes objects off the list without deleting
    // them; their holders may still let go of them afterwards
    if (this->objectListNode.IsLinked())
    {
        this->objectListNode.Remove();
    }
}

bool RefCounted::IsA(const Rtti* rtti) const
{
    for (const Rtti* cur = this->GetRtti(); cur != 0; cur = cur->GetParent())
    {
        if (cur == rtti)
        {
            return true;
        }
    }
    return false;
}

int RefCounted::GetNumLiveObjects()
{
    int num = 0;
    for (nNode* node = LiveObjects().GetHead(); node != 0; node = node->GetSucc())
    {
        num++;
    }
    return num;
}

int RefCounted::DumpRefCountingLeaks()
{
    int num = 0;
    nNode* node;
    while ((node = LiveObjects().RemHead()) != 0)
    {
        const RefCounted* obj = static_cast<const RefCounted*>(node->GetPtr());
        n_log_print("Object at address '%lx' still referenced (refcount = %d), class '%s'\n",
                    (unsigned long)obj, obj->refCount, obj->GetRtti()->GetName().Get());
        num++;
    }
    return num;
}
}

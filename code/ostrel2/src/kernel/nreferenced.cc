//------------------------------------------------------------------------------
//  nReferenced
//------------------------------------------------------------------------------
#include "kernel/nreferenced.h"
#include "kernel/nref.h"

// The count starts at 0; Release deletes when a decrement reaches 0.
nReferenced::nReferenced() : refCount(0)
{
}

nReferenced::~nReferenced()
{
    n_assert(this->refCount == 0);
    // every handle still pointing here becomes empty
    nNode* node;
    // Each nRef linked to this object is unlinked and told the target died, so it reads as empty
    // instead of dangling.
    while ((node = this->refList.RemHead()) != nullptr)
    {
        static_cast<nRefBase*>(node)->TargetDied();
    }
}

// Release returns true only when it deleted the object: from 2 it returns false, and from 1 it
// deletes and returns true.
bool nReferenced::Release()
{
    n_assert(this->refCount > 0);
    if (--this->refCount == 0)
    {
        delete this;
        return true;
    }
    return false;
}

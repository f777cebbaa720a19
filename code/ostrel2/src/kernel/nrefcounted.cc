//------------------------------------------------------------------------------
//  nRefCounted
//------------------------------------------------------------------------------
#include "kernel/nrefcounted.h"

// The count records references beyond the first. A count of 0 deletes the object; otherwise it is
// decremented and the new count returned. From a count of 1, the first call returns 0 and the
// second deletes and returns 0.
int nRefCounted::Release()
{
    n_assert(this->refCount >= 0);
    if (0 == this->refCount)
    {
        delete this;
        return 0;
    }
    return --this->refCount;
}

nRefCounted::~nRefCounted()
{
    n_assert(0 == this->refCount);
}

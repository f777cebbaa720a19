//------------------------------------------------------------------------------
//  foundation/rtti.cc
//------------------------------------------------------------------------------
#include "foundation/rtti.h"

namespace Foundation
{
Rtti::Rtti(const char* className, const Rtti* parentClass) :
    className(className),
    parentClass(parentClass)
{
    // A record must have a valid name and cannot be its own parent, or IsA's walk up the parents
    // would never end.
    n_assert(this->className.IsValid());
    n_assert(parentClass != this);
}
}

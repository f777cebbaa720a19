//------------------------------------------------------------------------------
//  nAnimLoopType
//------------------------------------------------------------------------------
#include "util/nanimlooptype.h"
#include "kernel/ntypes.h"

#include <cstring>

// Converts loop types to and from their text names "loop" and "clamp". Both directions stop with a
// fatal error on any other value or string, so the two functions round-trip exactly.
const char* nAnimLoopType::ToString(Type t)
{
    switch (t)
    {
    case Loop:
        return "loop";
    case Clamp:
        return "clamp";
    }
    n_fatal_error("nAnimLoopType::ToString(): invalid enum value!");
}

nAnimLoopType::Type nAnimLoopType::FromString(const char* str)
{
    n_assert2(str, "a loop type is read from a text");
    // The comparison is case-sensitive, so "Loop" is rejected as invalid.
    if (0 == strcmp(str, "loop"))
    {
        return Loop;
    }
    if (0 == strcmp(str, "clamp"))
    {
        return Clamp;
    }
    n_fatal_error("nAnimLoopType::FromString(): invalid string '%s'!", str);
}

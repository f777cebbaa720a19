/*
 * Computes mip chain sizes: one dimension at a given level, and how many halvings take the larger
 * dimension down to 1.
 */
#include "platform/gfx/format.h"

namespace platform
{
namespace gfx
{
unsigned MipSize(unsigned size, unsigned level)
{
    unsigned s = level < 32 ? size >> level : 0;
    return s > 0 ? s : 1;
}

unsigned FullMipCount(unsigned width, unsigned height)
{
    unsigned m = width > height ? width : height;
    unsigned n = 1;
    while (m > 1)
    {
        m >>= 1;
        ++n;
    }
    return n;
}
}
}

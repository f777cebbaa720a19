//------------------------------------------------------------------------------
//  ky/randomfraction.cc
//------------------------------------------------------------------------------
#include "ky/randomfraction.h"

#include "kernel/ntypes.h"
#include "mathlib/nmath.h"

//------------------------------------------------------------------------------
double RandomFraction::Next()
{
    return FromDraw(n_rand());
}

//------------------------------------------------------------------------------
double RandomFraction::FromDraw(int draw)
{
    // The reciprocal is formed in double precision. Draw 0 gives 0.0, and draw 16384 of 32767
    // gives about 0.50002.
    return double(draw) * (1.0 / double(N_RAND_MAX));
}

//------------------------------------------------------------------------------
/**
    The largest draw scales to 1.0, which would name one entry past the
    end: it picks the last one.
*/
int RandomFraction::IndexFromDraw(int draw, int count)
{
    n_assert2(count > 0, "a choice among at least one entry");
    // With count 3, draw 10922 gives 0.33332 × 3 = 0.99997, which is index 0. Draw 32767 gives
    // 3.0, which is index 3 and is clamped to 2.
    const int index = int(FromDraw(draw) * double(count));
    return index < count ? index : count - 1;
}

//------------------------------------------------------------------------------
int RandomFraction::NextIndex(int count)
{
    // Each call takes one draw of the engine's generator.
    return IndexFromDraw(n_rand(), count);
}

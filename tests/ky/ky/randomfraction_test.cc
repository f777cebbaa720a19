//------------------------------------------------------------------------------
//  RandomFraction: the ends of the generator's range scale to 0 and 1, and
//  a choice among n entries stays within them, the largest draw picking
//  the last entry.
//------------------------------------------------------------------------------
#include "ky/randomfraction.h"
#include "mathlib/nmath.h"

#include <gtest/gtest.h>

TEST(RandomFractionTest, TheLargestDrawPicksTheLastEntryAndNeverOnePastTheEnd)
{
    EXPECT_EQ(0.0, RandomFraction::FromDraw(0));
    EXPECT_EQ(1.0, RandomFraction::FromDraw(N_RAND_MAX));
    const struct
    {
        int draw;
        int count;
        int index;
    } cases[] = {
        {0, 7, 0},      {N_RAND_MAX, 7, 6}, {N_RAND_MAX - 1, 7, 6}, {N_RAND_MAX, 5, 4}, {N_RAND_MAX, 4, 3},
        {N_RAND_MAX, 3, 2}, {N_RAND_MAX / 2, 2, 0}, {N_RAND_MAX / 2 + 1, 2, 1}, {N_RAND_MAX, 1, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.index, RandomFraction::IndexFromDraw(c.draw, c.count)) << c.draw << " of " << c.count;
    }
    // every draw lands within the range
    for (int draw = 0; draw <= N_RAND_MAX; draw++)
    {
        const int index = RandomFraction::IndexFromDraw(draw, 7);
        ASSERT_TRUE(index >= 0 && index < 7) << draw;
    }
}

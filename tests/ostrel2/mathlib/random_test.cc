/*
 * Checks the random and scalar helpers. n_rand stays within 0..N_RAND_MAX, reaches both ends, and
 * repeats its sequence after the same seed; RandRange and the float n_rand reach their bounds; and
 * the clamp and angle conversions give exact values.
 */
#include "mathlib/nmath.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Random, FifteenBitRangeAndRepeatableSequence)
{
    n_srand(12345);
    std::vector<int> first;
    bool seenMin = false, seenMax = false;
    // The loop stops as soon as both ends have appeared; the 2^20 draws only bound it.
    for (int i = 0; i < (1 << 20) && !(seenMin && seenMax); i++)
    {
        int r = n_rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, N_RAND_MAX);
        seenMin |= (r == 0);
        seenMax |= (r == N_RAND_MAX);
        // Only the first 16 values are kept for the replay check.
        if (first.size() < 16)
        {
            first.push_back(r);
        }
    }
    EXPECT_TRUE(seenMin);
    EXPECT_TRUE(seenMax);

    // Reseeding with the same value must replay those 16 values.
    n_srand(12345);
    for (int expected : first)
    {
        EXPECT_EQ(expected, n_rand());
    }
}

TEST(Random, RandRangeReachesBothEnds)
{
    // An empty range returns its single bound.
    EXPECT_EQ(2.0f, RandRange(2.0f, 2.0f));
    n_srand(1);
    bool zero = false, one = false;
    for (int i = 0; i < (1 << 20) && !(zero && one); i++)
    {
        float r = RandRange(0.0f, 1.0f);
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 1.0f);
        zero |= (r == 0.0f);
        one |= (r == 1.0f);
    }
    EXPECT_TRUE(zero);
    EXPECT_TRUE(one);

    // truncated to int, n_rand(0, 4) gives 0 to 3 only (4 needs the very top value)
    int counts[5] = {0, 0, 0, 0, 0};
    n_srand(7);
    for (int i = 0; i < 20000; i++)
    {
        counts[int(n_rand(0.0f, 4.0f))]++;
    }
    for (int i = 0; i < 4; i++)
    {
        // 20000 draws over four bins average 5000 each; every bin must exceed 4000.
        EXPECT_GT(counts[i], 4000) << i;
    }
}

TEST(Random, ClampsAndConversions)
{
    EXPECT_EQ(0.0f, Saturate(-0.5f));
    EXPECT_EQ(1.0f, Saturate(1.5f));
    EXPECT_EQ(0.25f, Saturate(0.25f));
    // Inputs just above 1 or below -1 are clamped rather than giving NaN.
    EXPECT_EQ(0.0f, ClampedAcos(1.0000001f));
    EXPECT_FLOAT_EQ(N_PI, ClampedAcos(-3.0f));
    // Exact equality fixes the constants and operation order the conversions use.
    EXPECT_EQ(90.0f * 3.1415927f * 0.0055555557f, n_deg2rad(90.0f));
    EXPECT_EQ(N_HALF_PI * 180.0f * 0.31830987f, n_rad2deg(N_HALF_PI));
    EXPECT_NEAR(90.0f, n_rad2deg(n_deg2rad(90.0f)), 1e-4f);
}

//------------------------------------------------------------------------------
//  The scalar envelope curve.
//------------------------------------------------------------------------------
#include "particle/nenvelopecurve.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(nEnvelopeCurve, DefaultsAreZeroWithInnerKeysAtAFifthAndFourFifths)
{
    const nEnvelopeCurve c;
    // Default keys and extra values are all zero, and the inner key positions are 0.2 and 0.8.
    EXPECT_EQ(nEnvelopeCurve(0, 0, 0, 0, 0.2f, 0.8f, 0, 0, 0), c);
    EXPECT_EQ(0.0f, c.GetValue(0.5f));
    EXPECT_EQ(0.0f, c.GetMaxValue());
}

TEST(nEnvelopeCurve, ValuesAtTheSamplePoints)
{
    // keys 0, 2, 4, 1 at 0, 0.25, 0.5, 1
    const nEnvelopeCurve plain(0.0f, 2.0f, 4.0f, 1.0f, 0.25f, 0.5f, 0.0f, 0.0f, 0);
    // plus 0.5 * sin(pos * 2 periods)
    const nEnvelopeCurve sine(0.0f, 2.0f, 4.0f, 1.0f, 0.25f, 0.5f, 2.0f, 0.5f, nEnvelopeCurve::Sine);
    // plus 0.5 * cos(pos * 2 periods)
    const nEnvelopeCurve cosine(0.0f, 2.0f, 4.0f, 1.0f, 0.25f, 0.5f, 2.0f, 0.5f, nEnvelopeCurve::Cosine);
    struct Case
    {
        float pos;
        float expected;
    };
    // Values are interpolated straight between keys: 0.125 is halfway from 0 to 2, giving 1, and
    // 0.75 is halfway from 4 to 1, giving 2.5. Positions outside 0..1 take the end values.
    const Case cases[] = {
        {-1.0f, 0.0f},  // clamped to 0
        {0.0f, 0.0f},   {0.125f, 1.0f}, {0.25f, 2.0f}, {0.375f, 3.0f},
        {0.5f, 4.0f},   {0.75f, 2.5f},  {1.0f, 1.0f},
        {2.0f, 1.0f},  // clamped to 1
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(c.expected, plain.GetValue(c.pos)) << c.pos;
        // The modulation expectation uses the same clamped position as the curve.
        const float p = std::fmin(std::fmax(c.pos, 0.0f), 1.0f);
        EXPECT_NEAR(c.expected + 0.5f * std::sin(p * 2.0f * 6.2831855f), sine.GetValue(c.pos), 1e-5f) << c.pos;
        EXPECT_NEAR(c.expected + 0.5f * std::cos(p * 2.0f * 6.2831855f), cosine.GetValue(c.pos), 1e-5f) << c.pos;
    }
    // the modulation function: 0 is sine, anything else cosine
    const nEnvelopeCurve other(1.0f, 1.0f, 1.0f, 1.0f, 0.2f, 0.8f, 1.0f, 1.0f, 7);
    // Function 7 is treated as cosine: key 1 plus amplitude 1 times cos(0) gives 2.
    EXPECT_FLOAT_EQ(2.0f, other.GetValue(0.0f));
    // the largest key plus the amplitude
    EXPECT_FLOAT_EQ(4.5f, sine.GetMaxValue());
}

TEST(nEnvelopeCurve, ANegativeAmplitudeAddsNoModulation)
{
    // The key value 1 comes back unchanged.
    const nEnvelopeCurve c(1.0f, 1.0f, 1.0f, 1.0f, 0.2f, 0.8f, 1.0f, -0.5f, 0);
    EXPECT_FLOAT_EQ(1.0f, c.GetValue(0.25f));
}

TEST(nEnvelopeCurve, DegenerateKeyPositionsGiveFiniteValues)
{
    // inner keys at the ends: no segment divides by a zero length
    const nEnvelopeCurve atEnds(1.0f, 2.0f, 3.0f, 4.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
    // With both inner keys at 1, position 0 gives the first key and position 1 gives the last.
    EXPECT_FLOAT_EQ(1.0f, atEnds.GetValue(0.0f));
    EXPECT_FLOAT_EQ(4.0f, atEnds.GetValue(1.0f));
    const nEnvelopeCurve atStart(1.0f, 2.0f, 3.0f, 4.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    // With both inner keys at 0, position 0 already gives the third key, 3.
    EXPECT_FLOAT_EQ(3.0f, atStart.GetValue(0.0f));
    // NaN counts as the start
    EXPECT_FLOAT_EQ(1.0f, atEnds.GetValue(std::nanf("")));
}

/*
 * Tests how nAnimKeyArray samples keys. Keys are appended in the given order; Sample maps a time
 * by looping or clamping, interpolates between neighbouring keys, and answers false when the array
 * has no usable length. The cases cover looping and clamping times, too few keys, rounding of int
 * keys, vector and quaternion keys, badly ordered keys that must still yield values within the
 * keys' range, and the loop type's names.
 */
#include "util/nanimkeyarray.h"
#include "mathlib/nmath.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace
{
// Appends without sorting, so tests can feed keys out of order.
template <class TYPE>
nAnimKeyArray<TYPE> Keys(std::initializer_list<std::pair<float, TYPE>> keys)
{
    nAnimKeyArray<TYPE> a(0, 4);
    for (const auto& k : keys)
    {
        a.Append(nAnimKey<TYPE>(k.first, k.second));
    }
    return a;
}
}

TEST(AnimKeyArray, LoopAndClampSampleAtTheWrappedOrHeldTime)
{
    // keys at 0, 1 and 2 s: the value tells the time as 10 per second up to
    // 1 s, then 20 per second
    const nAnimKeyArray<float> keys = Keys<float>({{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 30.0f}});
    struct Case
    {
        float time;
        nAnimLoopType::Type loop;
        float sampledTime;
        float value;
    };
    // With a length of 2, Loop wraps 2.5 to 0.5 (value 5), 2.0 to 0 and -0.5 to 1.5, halfway
    // between 10 and 30 (value 20). Clamp holds late times at 1.999, giving 10 + 0.999 * 20 =
    // 29.98.
    const Case cases[] = {
        {0.5f, nAnimLoopType::Loop, 0.5f, 5.0f},
        {2.5f, nAnimLoopType::Loop, 0.5f, 5.0f},
        {2.0f, nAnimLoopType::Loop, 0.0f, 0.0f},
        {-0.5f, nAnimLoopType::Loop, 1.5f, 20.0f},
        {1.0f, nAnimLoopType::Clamp, 1.0f, 10.0f},
        // never the last key itself: 1.999 lies between the last two keys
        {7.0f, nAnimLoopType::Clamp, 1.999f, 29.98f},
        {2.0f, nAnimLoopType::Clamp, 1.999f, 29.98f},
        {-3.0f, nAnimLoopType::Clamp, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        nAnimKey<float> out;
        // The streamed time tells which case failed.
        ASSERT_TRUE(keys.Sample(c.time, c.loop, out)) << c.time;
        EXPECT_NEAR(c.sampledTime, out.GetTime(), 1e-5f) << c.time << " " << nAnimLoopType::ToString(c.loop);
        EXPECT_NEAR(c.value, out.GetValue(), 1e-3f) << c.time << " " << nAnimLoopType::ToString(c.loop);
    }
}

TEST(AnimKeyArray, TooFewKeysOrNoLengthSampleNothing)
{
    // None of these has a positive length: no keys, one key, two keys at the same time, and a last
    // key before the first.
    const nAnimKeyArray<float> arrays[] = {
        Keys<float>({}),
        Keys<float>({{0.0f, 5.0f}}),
        Keys<float>({{0.0f, 5.0f}, {0.0f, 6.0f}}),
        Keys<float>({{0.0f, 5.0f}, {-1.0f, 6.0f}}),
    };
    for (const nAnimKeyArray<float>& keys : arrays)
    {
        // Preset to -7 so that any write by a failing Sample shows.
        nAnimKey<float> out(-7.0f, -7.0f);
        EXPECT_FALSE(keys.Sample(0.5f, nAnimLoopType::Loop, out)) << keys.Size() << " keys";
        EXPECT_FALSE(keys.CanSample());
        EXPECT_EQ(-7.0f, out.GetValue()) << "the out key is left alone";
        EXPECT_EQ(-7.0f, out.GetTime());
    }
}

TEST(AnimKeyArray, IntKeysRoundToTheNearestWithHalvesUpward)
{
    const nAnimKeyArray<int> keys = Keys<int>({{0.0f, 0}, {1.0f, 3}});
    // The values run 0..3: 0.5 gives 1.5, rounded to 2; 0.4 gives 1.2, so 1; 0.1 gives 0.3, so 0;
    // 0.9 gives 2.7, so 3.
    const std::pair<float, int> cases[] = {{0.5f, 2}, {0.4f, 1}, {0.1f, 0}, {0.9f, 3}};
    for (const auto& c : cases)
    {
        nAnimKey<int> out;
        ASSERT_TRUE(keys.Sample(c.first, nAnimLoopType::Clamp, out));
        EXPECT_EQ(c.second, out.GetValue()) << c.first;
    }
    nAnimKey<int> out;
    ASSERT_TRUE(Keys<int>({{0.0f, 1}, {1.0f, 2}}).Sample(0.5f, nAnimLoopType::Loop, out));
    EXPECT_EQ(2, out.GetValue()) << "1.5 goes up";
    // Upward means toward plus infinity, so -1.5 becomes -1 and not -2.
    ASSERT_TRUE(Keys<int>({{0.0f, -1}, {1.0f, -2}}).Sample(0.5f, nAnimLoopType::Loop, out));
    EXPECT_EQ(-1, out.GetValue()) << "-1.5 goes up as well";
}

TEST(AnimKeyArray, VectorAndQuaternionKeys)
{
    const nAnimKeyArray<vector4> keys =
        Keys<vector4>({{0.0f, vector4(1.0f, 0.0f, 0.0f, 1.0f)}, {2.0f, vector4(0.0f, 0.0f, 1.0f, 1.0f)}});
    nAnimKey<vector4> out;
    // 1.0 is the midpoint; 3.0 loops back to 1.0, since the length is 2.
    for (float t : {1.0f, 3.0f})
    {
        ASSERT_TRUE(keys.Sample(t, nAnimLoopType::Loop, out));
        EXPECT_TRUE(out.GetValue().isequal(vector4(0.5f, 0.0f, 0.5f, 1.0f), 1e-6f)) << t;
    }
    // Clamp holds 10 at 1.999 of 2, a weight of 0.9995: x = 1 - 0.9995 = 0.0005 and z = 0.9995.
    ASSERT_TRUE(keys.Sample(10.0f, nAnimLoopType::Clamp, out));
    EXPECT_TRUE(out.GetValue().isequal(vector4(0.0005f, 0.0f, 0.9995f, 1.0f), 1e-5f));

    // half of 90 degrees about y is 45, along the short arc
    const float s = std::sqrt(0.5f);
    const nAnimKeyArray<quaternion> rot =
        Keys<quaternion>({{0.0f, quaternion(0.0f, 0.0f, 0.0f, 1.0f)}, {1.0f, quaternion(0.0f, s, 0.0f, s)}});
    nAnimKey<quaternion> q;
    ASSERT_TRUE(rot.Sample(0.5f, nAnimLoopType::Clamp, q));
    // A rotation of 45 degrees has a quaternion with a half-angle of 22.5 degrees.
    EXPECT_TRUE(q.GetValue().IsEqual(quaternion(0.0f, std::sin(n_deg2rad(22.5f)), 0.0f, std::cos(n_deg2rad(22.5f))),
                                     1e-5f));

    const nAnimKeyArray<vector2> uv = Keys<vector2>({{0.0f, vector2(0.0f, 0.0f)}, {1.0f, vector2(1.0f, -2.0f)}});
    nAnimKey<vector2> u;
    // 1.25 loops to 0.25 of a length of 1, giving (0.25, -0.5).
    ASSERT_TRUE(uv.Sample(1.25f, nAnimLoopType::Loop, u));
    EXPECT_FLOAT_EQ(0.25f, u.GetValue().x);
    EXPECT_FLOAT_EQ(-0.5f, u.GetValue().y);
}

TEST(AnimKeyArray, BadlyOrderedKeysStayInsideTheArray)
{
    // not starting at 0, falling times, equal times, a length below the
    // 1 ms clamp: values come from the keys, nothing is read outside them
    const nAnimKeyArray<float> arrays[] = {
        Keys<float>({{0.5f, 1.0f}, {0.0005f, 2.0f}}),
        Keys<float>({{0.0f, 1.0f}, {0.0005f, 2.0f}}),
        Keys<float>({{0.0f, 1.0f}, {3.0f, 2.0f}, {1.0f, 3.0f}}),
        Keys<float>({{0.0f, 1.0f}, {1.0f, 2.0f}, {1.0f, 3.0f}, {2.0f, 3.0f}}),
        Keys<float>({{1.0f, 1.0f}, {2.0f, 2.0f}}),
    };
    for (const nAnimKeyArray<float>& keys : arrays)
    {
        // NaN is included too; Sample must still answer true.
        for (float t : {-5.0f, 0.0f, 0.0004f, 0.7f, 1.0f, 2.5f, 100.0f, std::nanf("")})
        {
            for (nAnimLoopType::Type loop : {nAnimLoopType::Loop, nAnimLoopType::Clamp})
            {
                nAnimKey<float> out;
                ASSERT_TRUE(keys.Sample(t, loop, out));
                // 1 and 3 are the smallest and largest key values in every array.
                EXPECT_GE(out.GetValue(), 1.0f) << t;
                EXPECT_LE(out.GetValue(), 3.0f) << t;
            }
        }
    }
}

TEST(AnimLoopType, NamesBothWaysAndRefusesOthers)
{
    EXPECT_STREQ("loop", nAnimLoopType::ToString(nAnimLoopType::Loop));
    EXPECT_STREQ("clamp", nAnimLoopType::ToString(nAnimLoopType::Clamp));
    EXPECT_EQ(nAnimLoopType::Loop, nAnimLoopType::FromString("loop"));
    EXPECT_EQ(nAnimLoopType::Clamp, nAnimLoopType::FromString("clamp"));
    // An unknown name is fatal, and the message quotes it. Type(2) lies outside both values.
    EXPECT_OSTREL_FATAL(nAnimLoopType::FromString("repeat"), "'repeat'");
    EXPECT_OSTREL_FATAL(nAnimLoopType::ToString(nAnimLoopType::Type(2)),
                        "nAnimLoopType::ToString\\(\\): invalid enum value!");
}

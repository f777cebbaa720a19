/*
 * Checks the vector and quaternion behaviour that callers depend on. Norm leaves tiny or zero
 * vectors untouched, Cross, Distance and Angle give exact results even when rounding pushes a dot
 * product past 1, and both rotation forms turn counter-clockwise. IsEqual is inclusive and per
 * component, Len and scaling on vector4 use w, and quaternion normalize and slerp handle the zero,
 * sign-flipped and nearly equal cases.
 */
#include "mathlib/quaternion.h"
#include "mathlib/vector.h"

#include <gtest/gtest.h>

namespace
{
const float kTol = 1e-6f;

::testing::AssertionResult Near(const vector3& expected, const vector3& actual, float tol = kTol)
{
    if (expected.IsEqual(actual, tol))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << ") got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}
}

TEST(Vector3, NormLeavesTinyVectorsAlone)
{
    struct Case
    {
        vector3 in;
        vector3 out;
    };
    // The first two cases show that a length of 1e-8, or zero, is kept as is instead of being
    // divided by.
    const Case cases[] = {
        {vector3(1e-8f, 0.0f, 0.0f), vector3(1e-8f, 0.0f, 0.0f)},
        {vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 0.0f)},
        {vector3(3.0f, 4.0f, 0.0f), vector3(0.6f, 0.8f, 0.0f)},
        {vector3(0.0f, 0.0f, -2.0f), vector3(0.0f, 0.0f, -1.0f)},
    };
    for (const Case& c : cases)
    {
        vector3 v(c.in);
        v.Norm();
        EXPECT_TRUE(Near(c.out, v));
    }
    // the tiny vector is kept bit for bit, not rescaled
    vector3 tiny(1e-8f, 0.0f, 0.0f);
    tiny.Norm();
    EXPECT_EQ(1e-8f, tiny.x);

    vector2 t2(1e-8f, 0.0f);
    t2.Norm();
    EXPECT_EQ(1e-8f, t2.x);
    vector2 v2(3.0f, 4.0f);
    v2.Norm();
    EXPECT_TRUE(v2.IsEqual(vector2(0.6f, 0.8f), kTol));
}

TEST(Vector3, CrossDistanceAndAngle)
{
    EXPECT_TRUE(Near(vector3(0, 0, 1), vector3::Cross(vector3(1, 0, 0), vector3(0, 1, 0))));
    // (1,2,3)x(4,5,6) = (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3, 6, -3).
    EXPECT_TRUE(Near(vector3(-3, 6, -3), vector3::Cross(vector3(1, 2, 3), vector3(4, 5, 6))));
    // The points differ by (3, 4, 0), which has length 5.
    EXPECT_FLOAT_EQ(5.0f, vector3::Distance(vector3(1, 1, 1), vector3(4, 5, 1)));
    // Angle does not depend on the lengths 2 and 3, only on the directions.
    EXPECT_FLOAT_EQ(N_HALF_PI, vector3::Angle(vector3(2, 0, 0), vector3(0, 0, 3)));
    EXPECT_FLOAT_EQ(N_PI, vector3::Angle(vector3(1, 0, 0), vector3(-5, 0, 0)));
    // parallel vectors whose normalised dot product rounds past 1 still give 0, not NaN
    for (float s : {0.1f, 0.3f, 0.7f, 1.3f, 3.0f, 17.0f})
    {
        float a = vector3::Angle(vector3(s, s, s), vector3(1, 1, 1));
        EXPECT_FALSE(std::isnan(a));
        EXPECT_NEAR(0.0f, a, 1e-3f);
    }
}

TEST(Vector3, RotateIsCounterClockwiseAboutTheAxis)
{
    struct Case
    {
        vector3 v, axis;
        float angle;
        vector3 expected;
    };
    // Seen down each axis a quarter turn is counter-clockwise: x to y about z, y to z about x, z
    // to x about y. A half turn about y negates x and z.
    const Case cases[] = {
        {vector3(1, 0, 0), vector3(0, 0, 1), N_HALF_PI, vector3(0, 1, 0)},
        {vector3(0, 1, 0), vector3(1, 0, 0), N_HALF_PI, vector3(0, 0, 1)},
        {vector3(0, 0, 1), vector3(0, 1, 0), N_HALF_PI, vector3(1, 0, 0)},
        {vector3(1, 2, 3), vector3(0, 1, 0), N_PI, vector3(-1, 2, -3)},
    };
    for (const Case& c : cases)
    {
        vector3 v(c.v);
        v.Rotate(c.axis, c.angle);
        EXPECT_TRUE(Near(c.expected, v, 1e-5f));
        // the quaternion of the same axis and angle turns the same way
        quaternion q;
        q.SetAxisAngle(c.axis, c.angle);
        // The quaternion built from the same axis and angle must give the same image as
        // vector3::Rotate.
        EXPECT_TRUE(Near(c.expected, q.Rotate(c.v), 1e-5f));
    }
    vector2 v2(1.0f, 0.0f);
    v2.Rotate(N_HALF_PI);
    EXPECT_TRUE(v2.IsEqual(vector2(0.0f, 1.0f), 1e-6f));
}

TEST(Vector3, IsEqualIsInclusiveAndPerComponent)
{
    vector3 a(1.0f, 2.0f, 3.0f);
    // A difference of exactly 0.5 passes, so the bound is inclusive, while 0.75 on one component
    // fails.
    EXPECT_TRUE(a.IsEqual(vector3(1.5f, 2.0f, 3.0f), 0.5f));
    EXPECT_FALSE(a.IsEqual(vector3(1.0f, 2.0f, 3.75f), 0.5f));
    EXPECT_FALSE(a.IsEqual(vector3(1.0f, 1.25f, 3.0f), 0.5f));

    vector4 b(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_TRUE(b.IsEqual(vector4(1.5f, 2.0f, 3.0f, 4.5f), 0.5f));
    EXPECT_FALSE(b.isequal(vector4(1.0f, 2.0f, 3.0f, 4.75f), 0.5f));
}

TEST(Vector4, LenAndScaleUseAllFourComponents)
{
    vector4 v(1.0f, 1.0f, 1.0f, 1.0f);
    // sqrt(1+1+1+1) = 2, which shows that w counts in the length.
    EXPECT_FLOAT_EQ(2.0f, v.Len());
    v *= 3.0f;
    EXPECT_EQ(vector4(3.0f, 3.0f, 3.0f, 3.0f), v);
}

TEST(Quaternion, NormalizeAndSlerp)
{
    quaternion zero(0, 0, 0, 0);
    zero.normalize();
    // A zero quaternion normalises to the identity (0, 0, 0, 1) instead of to NaN.
    EXPECT_EQ(quaternion(0, 0, 0, 1), zero);
    quaternion q(0, 3, 0, 4);
    q.normalize();
    // (0, 3, 0, 4) has length 5, so it becomes (0, 0.6, 0, 0.8).
    EXPECT_TRUE(q.IsEqual(quaternion(0, 0.6f, 0, 0.8f), kTol));

    quaternion q0;
    quaternion q1;
    q1.SetAxisAngle(vector3(0, 0, 1), N_HALF_PI);
    quaternion r;
    r.slerp(q0, q1, 0.0f);
    EXPECT_TRUE(r.IsEqual(q0, kTol));
    r.slerp(q0, q1, 1.0f);
    EXPECT_TRUE(r.IsEqual(q1, kTol));
    quaternion half;
    half.SetAxisAngle(vector3(0, 0, 1), N_HALF_PI * 0.5f);
    r.slerp(q0, q1, 0.5f);
    // Halfway between the identity and a quarter turn about z is an eighth turn.
    EXPECT_TRUE(r.IsEqual(half, 1e-5f));

    // the same rotation written with the opposite sign takes the short arc too
    quaternion q1neg(-q1.x, -q1.y, -q1.z, -q1.w);
    quaternion s;
    s.slerp(q0, q1neg, 0.5f);
    EXPECT_TRUE(s.IsEqual(half, 1e-5f) || s.IsEqual(quaternion(-half.x, -half.y, -half.z, -half.w), 1e-5f));
    // Half of a quarter turn takes +x to (0.7071, 0.7071, 0), which confirms the short arc.
    EXPECT_TRUE(vector3(0.70710677f, 0.70710677f, 0).IsEqual(s.Rotate(vector3(1, 0, 0)), 1e-5f));

    // nearly equal keys interpolate linearly rather than dividing by sin(0)
    quaternion n1(0.0f, 0.0f, 0.001f, 1.0f);
    r.slerp(q0, n1, 0.5f);
    // Halfway between the keys gives the component average, with z = 0.0005 and w = 1.
    EXPECT_TRUE(r.IsEqual(quaternion(0.0f, 0.0f, 0.0005f, 1.0f), 1e-7f));
}

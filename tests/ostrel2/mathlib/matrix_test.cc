/*
 * Checks the matrix44 and matrix33 conventions through their results. Points are row vectors and
 * the translation sits in row 3, so a product applies its left operand first. The tests cover the
 * turn direction of the axis rotations and of the axis-angle form, determinants, full and affine
 * inverses, and that a failed inversion leaves the matrix unchanged. They also cover quaternion
 * conversion both ways, LookAt, and right-handed projections that map depth to 0..1. General and
 * Affine build the shared fixtures, and Near prints both triples when a comparison fails.
 */
#include "mathlib/matrix.h"

#include <gtest/gtest.h>

namespace
{
::testing::AssertionResult Near(const vector3& expected, const vector3& actual, float tol = 1e-5f)
{
    // Passes when every component lies within tol; on failure the message shows both vectors, so
    // the drifting coordinate is visible.
    if (expected.IsEqual(actual, tol))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << ") got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// an arbitrary well-conditioned non-affine matrix
matrix44 General()
{
    // The sixteen arguments fill the rows in order. The last column is (1, 0, 2, 5) rather than
    // (0, 0, 0, 1), so the matrix is not affine, and its determinant, checked below, is 117.
    return matrix44(2, 1, 0, 1, 0, 3, 1, 0, 1, 0, 4, 2, 1, 2, 0, 5);
}

matrix44 Affine()
{
    // Each call applies its step after the ones already in m, as the Scale test below shows.
    // Points are therefore scaled unevenly, turned about x, y and z in that order, and then moved.
    matrix44 m;
    m.Scale(vector3(2.0f, 3.0f, 0.5f));
    m.RotateX(0.3f);
    m.RotateY(-1.1f);
    m.RotateZ(2.0f);
    m.Translate(vector3(4.0f, -5.0f, 6.0f));
    return m;
}
}

TEST(Matrix44, RowVectorsComposeLeftToRight)
{
    matrix44 t;
    t.SetTranslation(vector3(1, 0, 0));
    matrix44 r;
    r.RotateZ(N_HALF_PI);
    // translate first, then turn: the origin goes to +x, then to +y
    EXPECT_TRUE(Near(vector3(0, 1, 0), (t * r).TransformPoint(vector3(0, 0, 0))));
    // In this order the origin is turned first, where it stays put, and is then moved to +x.
    EXPECT_TRUE(Near(vector3(1, 0, 0), (r * t).TransformPoint(vector3(0, 0, 0))));
    matrix44 m(t);
    m *= r;
    // The compound *= must give exactly the left-to-right product, with zero tolerance.
    EXPECT_TRUE(m.IsEqual(t * r, 0.0f));
    // translation lives in row 3
    EXPECT_EQ(1.0f, t.m[3][0]);
    EXPECT_TRUE(Near(vector3(1, 0, 0), t.Translation()));
}

TEST(Matrix44, AxisRotationsTurnTheRightWay)
{
    struct Case
    {
        int axis;
        vector3 in, out;
    };
    // Axis 0, 1 and 2 select RotateX, RotateY and RotateZ; each out is the image of in under a
    // quarter turn.
    const Case cases[] = {
        {0, vector3(0, 1, 0), vector3(0, 0, 1)},
        {1, vector3(1, 0, 0), vector3(0, 0, -1)},
        {1, vector3(0, 0, 1), vector3(1, 0, 0)},
        {2, vector3(1, 0, 0), vector3(0, 1, 0)},
    };
    for (const Case& c : cases)
    {
        matrix44 m;
        m.SetTranslation(vector3(10, 20, 30));
        if (c.axis == 0) m.RotateX(N_HALF_PI);
        if (c.axis == 1) m.RotateY(N_HALF_PI);
        if (c.axis == 2) m.RotateZ(N_HALF_PI);
        // the rotation applies to the translation row as well
        vector3 t(10, 20, 30);
        vector3 expected = c.out;
        // The rotation also turns the translation row, so the origin lands on the turned (10, 20,
        // 30); adding that image to the expected direction cancels the offset.
        vector3 movedT = m.TransformPoint(vector3(0, 0, 0));
        EXPECT_TRUE(Near(expected + movedT, m.TransformPoint(c.in))) << "axis " << c.axis;
        // A rotation keeps lengths, so the moved translation keeps the length of (10, 20, 30).
        EXPECT_FLOAT_EQ(t.Len(), movedT.Len());
    }
    // the axis form turns the other way: about +x it is RotateX(-a)
    matrix44 a;
    // The axis has length 2, yet the result must equal RotateX(-0.7), so the axis length does not
    // change the turn.
    a.Rotate(vector3(2, 0, 0), 0.7f);
    matrix44 b;
    b.RotateX(-0.7f);
    EXPECT_TRUE(a.IsEqual(b, 1e-6f));
    matrix44 c;
    c.Rotate(vector3(0, 0, 1), 0.4f);
    matrix44 d;
    d.RotateZ(-0.4f);
    EXPECT_TRUE(c.IsEqual(d, 1e-6f));
}

TEST(Matrix44, DeterminantAndInverse)
{
    // The determinant of a diagonal matrix is the product of its diagonal: 2*3*4*5 = 120.
    matrix44 diag(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5);
    EXPECT_FLOAT_EQ(120.0f, diag.Determinant());
    // swapping two rows flips the sign
    matrix44 swapped(0, 3, 0, 0, 2, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5);
    EXPECT_FLOAT_EQ(-120.0f, swapped.Determinant());
    EXPECT_FLOAT_EQ(117.0f, General().Determinant());

    for (const matrix44& m : {General(), Affine()})
    {
        matrix44 inv(m);
        EXPECT_TRUE(inv.Invert());
        // Each inverse must give the identity from both sides, within 1e-5.
        EXPECT_TRUE((m * inv).IsEqual(matrix44(), 1e-5f));
        EXPECT_TRUE((inv * m).IsEqual(matrix44(), 1e-5f));
    }

    matrix44 affInv = Affine();
    EXPECT_TRUE(affInv.InvertAffine());
    matrix44 fullInv = Affine();
    fullInv.Invert();
    // On an affine input, InvertAffine must agree with the general inverse.
    EXPECT_TRUE(affInv.IsEqual(fullInv, 1e-5f));
}

TEST(Matrix44, SingularMatricesAreLeftUnchanged)
{
    // row 2 = row 0 + row 1
    matrix44 s(1, 2, 3, 4, 5, 6, 7, 8, 6, 8, 10, 12, 1, 0, 0, 1);
    EXPECT_EQ(0.0f, s.Determinant());
    matrix44 copy(s);
    EXPECT_FALSE(copy.Invert());
    // The failed Invert must leave every element as it was, compared exactly.
    EXPECT_EQ(s, copy);

    matrix44 flat;
    // A zero y scale makes the matrix singular, so InvertAffine fails too and must also leave it
    // untouched.
    flat.Scale(vector3(1, 0, 1));
    flat.Translate(vector3(1, 2, 3));
    matrix44 flatCopy(flat);
    EXPECT_FALSE(flatCopy.InvertAffine());
    EXPECT_EQ(flat, flatCopy);
}

TEST(Matrix44, MultiplyAffineAndScale)
{
    matrix44 a = Affine();
    matrix44 b;
    b.RotateY(0.5f);
    b.Translate(vector3(-1, 2, 7));
    matrix44 m(a);
    m.MultiplyAffine(b);
    // For two affine inputs, MultiplyAffine must match the full product.
    EXPECT_TRUE(m.IsEqual(a * b, 1e-5f));

    // the scale reaches the translation row too
    matrix44 t;
    t.SetTranslation(vector3(1, 2, 3));
    t.Scale(vector3(2, 3, 4));
    // (1, 2, 3) scaled component-wise by (2, 3, 4) gives (2, 6, 12); Translation and the image of
    // the origin must agree on it.
    EXPECT_TRUE(Near(vector3(2, 6, 12), t.Translation()));
    EXPECT_TRUE(Near(vector3(2, 6, 12), t.TransformPoint(vector3(0, 0, 0))));
}

TEST(Matrix44, QuaternionConversions)
{
    // same rotation as RotateZ
    quaternion q;
    q.SetAxisAngle(vector3(0, 0, 1), 0.8f);
    matrix44 fromQ;
    fromQ.SetTranslation(vector3(5, 5, 5));
    fromQ.SetQuaternion(q);
    matrix44 rz;
    rz.RotateZ(0.8f);
    // rz has no translation, so SetQuaternion must overwrite the (5, 5, 5) set before it.
    EXPECT_TRUE(fromQ.IsEqual(rz, 1e-6f));

    // the product of quaternions turns b first, then a
    quaternion a, b;
    a.SetAxisAngle(vector3(1, 0, 0), 0.6f);
    b.SetAxisAngle(vector3(0, 1, 0), -1.2f);
    // With row vectors the left matrix applies first, so matrix44(b) * matrix44(a) turns by b
    // before a.
    EXPECT_TRUE(matrix44(a * b).IsEqual(matrix44(b) * matrix44(a), 1e-6f));

    // back to a quaternion, through both branches (trace above and below 0)
    const vector3 axes[] = {vector3(1, 0, 0), vector3(0, 1, 0), vector3(0, 0, 1), vector3(0.6f, 0, 0.8f)};
    for (const vector3& axis : axes)
    {
        // The angle pi is a half turn, where w comes out near 0.
        for (float angle : {0.5f, 2.0f, N_PI})
        {
            quaternion in;
            in.SetAxisAngle(axis, angle);
            quaternion out = matrix44(in).GetQuaternion();
            // q and -q give the same rotation, so either sign passes.
            EXPECT_TRUE(out.IsEqual(in, 1e-5f) || out.IsEqual(quaternion(-in.x, -in.y, -in.z, -in.w), 1e-5f))
                << "angle " << angle;
        }
    }
}

TEST(Matrix44, LookAtKeepsTheEye)
{
    matrix44 m;
    m.SetTranslation(vector3(0, 0, 5));
    m.LookAt(vector3(0, 0, 0), vector3(0, 1, 0));
    // Looking from (0, 0, 5) at the origin with +y up keeps the identity axes and leaves the eye
    // in row 3, so the z axis points from the target toward the eye.
    EXPECT_TRUE(m.IsEqual(matrix44(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1), 1e-6f));

    matrix44 side;
    side.SetTranslation(vector3(3, 0, 0));
    side.LookAt(vector3(0, 0, 0), vector3(0, 1, 0));
    // From (3, 0, 0) the z axis becomes +x, pointing away from the target; the x axis becomes -z
    // and the eye position stays.
    EXPECT_TRUE(Near(vector3(1, 0, 0), side.ZAxis()));
    EXPECT_TRUE(Near(vector3(0, 0, -1), side.XAxis()));
    EXPECT_TRUE(Near(vector3(0, 1, 0), side.YAxis()));
    EXPECT_TRUE(Near(vector3(3, 0, 0), side.Translation()));
}

TEST(Matrix44, ProjectionsAreRightHanded)
{
    const float zn = 1.0f, zf = 100.0f;
    matrix44 p;
    p.PerspFovRh(N_HALF_PI, 2.0f, zn, zf);
    // A half-pi field of view gives a y scale of 1/tan(pi/4) = 1, and aspect 2 halves that for x.
    EXPECT_FLOAT_EQ(0.5f, p.m[0][0]);
    EXPECT_FLOAT_EQ(1.0f, p.m[1][1]);
    // With -1 in m[2][3], w becomes -z, so only points with negative z lie in front of the camera.
    EXPECT_EQ(-1.0f, p.m[2][3]);
    EXPECT_EQ(0.0f, p.m[3][3]);
    // depth runs 0..1 from the near to the far plane in front of the camera
    EXPECT_NEAR(0.0f, p.TransformCoord(vector3(0, 0, -zn)).z, 1e-6f);
    EXPECT_NEAR(1.0f, p.TransformCoord(vector3(0, 0, -zf)).z, 1e-5f);
    // For (200, 100, -100), w is 100, so x = 0.5*200/100 = 1 and y = 100/100 = 1; z lies on the
    // far plane and maps to 1.
    EXPECT_TRUE(Near(vector3(1, 1, 1), p.TransformCoord(vector3(200, 100, -100)), 1e-4f));

    // the symmetric off-centre form is the field-of-view form
    float t = zn * std::tan(N_HALF_PI * 0.5f);
    // With zn 1, t = tan(pi/4) = 1 and r = 2, so the window matches aspect 2.
    float r = t * 2.0f;
    matrix44 oc;
    oc.SetPerspectiveOffCenter(-r, r, -t, t, zn, zf);
    EXPECT_TRUE(oc.IsEqual(p, 1e-6f));
    // For the window 0..2 by 0..1 both centre terms in row 2 come out as 1.
    oc.SetPerspectiveOffCenter(0, 2, 0, 1, zn, zf);
    EXPECT_FLOAT_EQ(1.0f, oc.m[2][0]);
    EXPECT_FLOAT_EQ(1.0f, oc.m[2][1]);

    matrix44 o;
    o.OrthoRh(4.0f, 2.0f, zn, zf);
    EXPECT_NEAR(0.0f, o.TransformCoord(vector3(0, 0, -zn)).z, 1e-6f);
    EXPECT_NEAR(1.0f, o.TransformCoord(vector3(0, 0, -zf)).z, 1e-6f);
    // The ortho width 4 and height 2 map x = 2 to 1 and y = -1 to -1; the near plane gives depth
    // 0.
    EXPECT_TRUE(Near(vector3(1, -1, 0), o.TransformCoord(vector3(2, -1, -zn))));
}

TEST(Matrix44, TransformVariants)
{
    // m[2][3] = 2 adds 2*z to w, and row 3 holds the translation (3, 4, 5).
    matrix44 m(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 2, 3, 4, 5, 1);
    vector3 p(1, 1, 1);
    EXPECT_TRUE(Near(vector3(4, 5, 6), m.TransformPoint(p)));
    // w = z * 2 + 1 = 3
    EXPECT_TRUE(Near(vector3(4 / 3.0f, 5 / 3.0f, 2), m.TransformCoord(p)));
    // TransformDirection uses neither row 3 nor the w column, so (1, 1, 1) is unchanged.
    EXPECT_TRUE(Near(vector3(1, 1, 1), m.TransformDirection(p)));
    // An input w of 0 drops the translation, and the output w is z*2 = 2.
    vector4 v = m.TransformVector4(vector4(1, 1, 1, 0));
    EXPECT_TRUE(v.IsEqual(vector4(1, 1, 1, 2), 0.0f));
}

TEST(Matrix33, InverseAndRotations)
{
    matrix33 m(2, 1, 0, 0, 3, 1, 1, 0, 4);
    matrix33 inv(m);
    EXPECT_TRUE(inv.Invert());
    matrix33 id = m * inv;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(r == c ? 1.0f : 0.0f, id.m[r][c], 1e-6f);
    // Row 1 is twice row 0, so this matrix has no inverse.
    matrix33 singular(1, 2, 3, 2, 4, 6, 0, 0, 1);
    matrix33 copy(singular);
    EXPECT_FALSE(copy.Invert());
    EXPECT_EQ(singular, copy);

    matrix33 rz;
    rz.RotateZ(N_HALF_PI);
    EXPECT_TRUE(Near(vector3(0, 1, 0), rz.TransformVector(vector3(1, 0, 0))));
}

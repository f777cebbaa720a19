/*
 * Checks the math library's geometry types. transform44 builds one matrix from its scale,
 * rotation, pivots and translation, and bbox3 covers construction, extension, containment, matrix
 * forms, transforms and frustum clipping. Also covered are sphere box tests and screen rectangles,
 * rectangle intersection, polar2 angles, line3 projection and the four-key envelope curve. Near
 * compares vectors within a tolerance and prints both on failure. ViewProjection supplies one
 * fixed perspective, so the clipping and screen-rectangle cases can be worked by hand.
 */
#include "mathlib/bbox.h"
#include "mathlib/envelopecurve.h"
#include "mathlib/line.h"
#include "mathlib/polar.h"
#include "mathlib/rectangle.h"
#include "mathlib/sphere.h"
#include "mathlib/transform44.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace
{
::testing::AssertionResult Near(const vector3& expected, const vector3& actual, float tol = 1e-5f)
{
    if (expected.IsEqual(actual, tol))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << ") got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// camera at the origin looking down -z, 90 degrees, square
matrix44 ViewProjection()
{
    matrix44 p;
    // 90 degree field of view, aspect 1, near plane 1, far plane 100; being right-handed, visible
    // points have negative z.
    p.PerspFovRh(N_HALF_PI, 1.0f, 1.0f, 100.0f);
    return p;
}
}

TEST(Transform44, ComposesScaleRotationAndTranslationInOrder)
{
    transform44 t;
    // A fresh transform gives exactly the identity.
    EXPECT_TRUE(t.GetMatrix().IsEqual(matrix44(), 0.0f));

    // scale first, then turn: (1,0,0) -> (2,0,0) -> (0,2,0), then move
    t.SetScale(vector3(2, 1, 1));
    t.SetEuler(vector3(0, 0, N_HALF_PI));
    t.SetTranslation(vector3(0, 0, 7));
    // Setters mark the transform dirty; GetMatrix rebuilds the matrix and clears the flag.
    EXPECT_TRUE(t.IsDirty());
    EXPECT_TRUE(Near(vector3(0, 2, 7), t.GetMatrix().TransformPoint(vector3(1, 0, 0))));
    EXPECT_FALSE(t.IsDirty());

    // euler angles apply about x, then y, then z
    transform44 e;
    e.SetEuler(vector3(0.3f, -0.8f, 1.4f));
    matrix44 expected;
    expected.RotateX(0.3f);
    expected.RotateY(-0.8f);
    expected.RotateZ(1.4f);
    // The reference matrix is built with the same rotations applied one after another.
    EXPECT_TRUE(e.GetMatrix().IsEqual(expected, 1e-6f));

    // a quaternion takes over the rotation; euler angles are kept but unused
    quaternion q;
    q.SetAxisAngle(vector3(1, 0, 0), N_HALF_PI);
    e.SetQuat(q);
    EXPECT_FALSE(e.IsUsingEuler());
    EXPECT_TRUE(Near(vector3(0, 0, 1), e.GetMatrix().TransformPoint(vector3(0, 1, 0))));
    // The stored euler x of 0.3 is still readable after the quaternion takes over.
    EXPECT_FLOAT_EQ(0.3f, e.GetEuler().x);
}

TEST(Transform44, PivotsActAboutTheirPoints)
{
    // half a turn about a pivot at (1,0,0): (2,0,0) lands on the origin
    transform44 r;
    r.SetEuler(vector3(0, 0, N_PI));
    r.SetRotatePivot(vector3(1, 0, 0));
    EXPECT_TRUE(r.HasRotatePivotSet());
    // (2,0,0) minus the pivot is (1,0,0); turning it by pi gives (-1,0,0), and adding the pivot
    // back gives the origin.
    EXPECT_TRUE(Near(vector3(0, 0, 0), r.GetMatrix().TransformPoint(vector3(2, 0, 0))));
    r.SetRotatePivotTranslation(vector3(0, 3, 0));
    // The pivot translation is added after the rotation, moving the result to (0,3,0).
    EXPECT_TRUE(Near(vector3(0, 3, 0), r.GetMatrix().TransformPoint(vector3(2, 0, 0))));

    // doubling about (1,0,0) keeps that point and moves (2,0,0) to (3,0,0)
    transform44 s;
    s.SetScale(vector3(2, 2, 2));
    s.SetScalePivot(vector3(1, 0, 0));
    EXPECT_TRUE(Near(vector3(1, 0, 0), s.GetMatrix().TransformPoint(vector3(1, 0, 0))));
    // (2-1) times 2, plus 1, gives 3.
    EXPECT_TRUE(Near(vector3(3, 0, 0), s.GetMatrix().TransformPoint(vector3(2, 0, 0))));
}

TEST(Transform44, GivenMatrixLocksOutTheParts)
{
    transform44 t;
    matrix44 m;
    m.SetTranslation(vector3(9, 9, 9));
    t.SetMatrix(m);
    t.SetTranslation(vector3(1, 2, 3));
    // After SetMatrix the transform is locked: part setters still store their values, as the
    // read-back shows, but the matrix stays m.
    EXPECT_TRUE(t.IsLocked());
    EXPECT_TRUE(t.GetMatrix().IsEqual(m, 0.0f));
    EXPECT_TRUE(Near(vector3(1, 2, 3), t.GetTranslation()));
}

TEST(BBox3, SetCenterExtendAndTests)
{
    // The constructor takes a center and extents: min is center minus extents and max is center
    // plus extents.
    bbox3 b(vector3(1, 2, 3), vector3(1, 1, 1));
    EXPECT_TRUE(Near(vector3(0, 1, 2), b.minCorner));
    EXPECT_TRUE(Near(vector3(2, 3, 4), b.maxCorner));
    EXPECT_TRUE(Near(vector3(1, 2, 3), b.Center()));

    bbox3 other(vector3(5, 2, 3), vector3(1, 1, 1));
    EXPECT_FALSE(b.Intersects(other));
    bbox3 touching(vector3(3, 2, 3), vector3(1, 1, 1));
    // Boxes that share only a face, here x = 2, count as intersecting.
    EXPECT_TRUE(b.Intersects(touching));
    bbox3 grown(b);
    grown.Extend(other);
    EXPECT_TRUE(Near(vector3(0, 1, 2), grown.minCorner));
    EXPECT_TRUE(Near(vector3(6, 3, 4), grown.maxCorner));
    grown.Extend(vector3(-1, 10, 3));
    // Extending by a point widens only the axes it lies outside: x down to -1 and y up to 10.
    EXPECT_TRUE(Near(vector3(-1, 1, 2), grown.minCorner));
    EXPECT_TRUE(Near(vector3(6, 10, 4), grown.maxCorner));

    // the minimum test is strict: a box does not contain its own copy
    EXPECT_FALSE(b.Contains(b));
    EXPECT_TRUE(b.Contains(bbox3(vector3(1, 2, 3), vector3(0.5f, 0.5f, 0.5f))));
    bbox3 sameMax(b);
    sameMax.minCorner += vector3(0.1f, 0.1f, 0.1f);
    // A box with the same max corner is still contained, so the strict test applies only to the
    // minimum.
    EXPECT_TRUE(b.Contains(sameMax));
}

TEST(BBox3, MatrixFormsAndTransform)
{
    bbox3 b(vector3(1, 2, 3), vector3(1, 2, 3));
    matrix44 m = b.ToMatrix44();
    // The matrix scales by the full size, twice the extents (2,4,6), and translates to the center.
    EXPECT_TRUE(Near(vector3(2, 4, 6), vector3(m.m[0][0], m.m[1][1], m.m[2][2])));
    EXPECT_TRUE(Near(vector3(1, 2, 3), m.Translation()));
    // the unit cube mapped by it is the box again
    bbox3 back(m);
    EXPECT_TRUE(Near(b.minCorner, back.minCorner));
    EXPECT_TRUE(Near(b.maxCorner, back.maxCorner));

    bbox3 cube(vector3(0, 0, 0), vector3(1, 1, 1));
    matrix44 r;
    r.RotateY(N_PI * 0.25f);
    r.Translate(vector3(10, 0, 0));
    // Turning the unit-extent cube 45 degrees about y pushes its corners out to sqrt(2) in x and
    // z; the result is then shifted 10 along x.
    cube.Transform(r);
    float d = std::sqrt(2.0f);
    EXPECT_TRUE(Near(vector3(10 - d, -1, -d), cube.minCorner));
    EXPECT_TRUE(Near(vector3(10 + d, 1, d), cube.maxCorner));

    bbox3 far(vector3(0, 0, -50.5f), vector3(1, 1, 49.5f));
    // The box spans z from -100 to -1, exactly far to near, so after projecting and dividing by w
    // its depth runs from 0 to 1.
    far.TransformDivW(ViewProjection());
    EXPECT_NEAR(0.0f, far.minCorner.z, 1e-5f);
    EXPECT_NEAR(1.0f, far.maxCorner.z, 1e-5f);
}

TEST(BBox3, ClipStatusInsideClippedOutside)
{
    struct Case
    {
        const char* what;
        vector3 center, extents;
        enum bbox3::ClipStatus status;
    };
    // At a 90 degree view, the half-width at depth 10 is 10. A box centred at x = -10 with extents
    // 1 straddles the left plane, and one centred at x = -30 lies wholly outside it.
    const Case cases[] = {
        {"in front, well inside", vector3(0, 0, -10), vector3(1, 1, 1), bbox3::Inside},
        {"straddles the left plane", vector3(-10, 0, -10), vector3(1, 1, 1), bbox3::Clipped},
        {"straddles the far plane", vector3(0, 0, -100), vector3(1, 1, 1), bbox3::Clipped},
        {"wholly left of the frustum", vector3(-30, 0, -10), vector3(1, 1, 1), bbox3::Outside},
        {"wholly above", vector3(0, 30, -10), vector3(1, 1, 1), bbox3::Outside},
        {"wholly beyond the far plane", vector3(0, 0, -200), vector3(1, 1, 1), bbox3::Outside},
        {"behind the camera", vector3(0, 0, 10), vector3(1, 1, 1), bbox3::Outside},
        {"around the camera", vector3(0, 0, 0), vector3(50, 50, 50), bbox3::Clipped},
    };
    const matrix44 vp = ViewProjection();
    for (const Case& c : cases)
    {
        bbox3 b(c.center, c.extents);
        EXPECT_EQ(c.status, b.ClipStatus(vp)) << c.what;
    }
    // The enum values themselves are fixed at 0, 1 and 2.
    EXPECT_EQ(0, int(bbox3::Outside));
    EXPECT_EQ(1, int(bbox3::Inside));
    EXPECT_EQ(2, int(bbox3::Clipped));
}

TEST(Sphere, BoxTestsAndScreenRect)
{
    sphere s(vector3(0, 0, 0), 2.0f);
    // With extents 1 the far corner is sqrt(3), about 1.73, inside the radius of 2; with x extent
    // 2 it is sqrt(6), about 2.45, outside.
    EXPECT_TRUE(s.BoundsContainBox(bbox3(vector3(0, 0, 0), vector3(1, 1, 1))));
    EXPECT_FALSE(s.BoundsContainBox(bbox3(vector3(0, 0, 0), vector3(2, 1, 1))));
    EXPECT_TRUE(s.IntersectsBox(bbox3(vector3(0, 0, 0), vector3(0.1f, 0.1f, 0.1f))));
    // This box starts at x = 2, exactly the radius away, and still counts as intersecting.
    EXPECT_TRUE(s.IntersectsBox(bbox3(vector3(3, 0, 0), vector3(1, 1, 1))));
    // the box corner (1,1,1)+... lies sqrt(3) * 1.5 > 2 away
    EXPECT_FALSE(s.IntersectsBox(bbox3(vector3(2.5f, 2.5f, 2.5f), vector3(1, 1, 1))));

    sphere ahead(vector3(0, 0, -10), 1.0f);
    rectangle r = ahead.ScreenRect(matrix44(), ViewProjection(), 1.0f);
    // The expected rectangle is centred at 0.5 on both axes, with q = 1/9 as its width and height,
    // in screen units from 0 to 1.
    const float q = 1.0f / 9.0f;
    EXPECT_NEAR((1 - q) / 2, r.Left(), 1e-6f);
    EXPECT_NEAR((1 + q) / 2, r.Right(), 1e-6f);
    EXPECT_NEAR((1 - q) / 2, r.Top(), 1e-6f);
    EXPECT_NEAR((1 + q) / 2, r.Bottom(), 1e-6f);

    // a sphere around the camera covers the whole screen, clamped to 0..1
    sphere around(vector3(0, 0, 0), 5.0f);
    rectangle all = around.ScreenRect(matrix44(), ViewProjection(), 1.0f);
    // Bounds that reach past the screen are clamped to the full 0..1 rectangle.
    EXPECT_EQ(rectangle(0, 0, 1, 1), all);
}

TEST(Rectangle, InsideAndIntersection)
{
    rectangle a(0, 0, 2, 2);
    EXPECT_TRUE(a.Inside(vector2(0, 0)));
    // Edges and corners count as inside.
    EXPECT_TRUE(a.Inside(vector2(2, 2)));
    EXPECT_TRUE(a.Inside(vector2(2, 0)));
    EXPECT_FALSE(a.Inside(vector2(2.001f, 1)));

    struct Case
    {
        rectangle a, b, result;
    };
    // A shared edge or a zero-area rectangle gives (0,0,0,0); rectangles that are apart give a
    // degenerate (1,1,1,1).
    const Case cases[] = {
        {rectangle(0, 0, 2, 2), rectangle(1, 1, 3, 3), rectangle(1, 1, 2, 2)},
        {rectangle(0, 0, 2, 2), rectangle(2, 0, 3, 2), rectangle(0, 0, 0, 0)},  // touching edge
        {rectangle(1, 1, 2, 2), rectangle(5, 5, 6, 6), rectangle(1, 1, 1, 1)},  // apart
        {rectangle(0, 0, 4, 4), rectangle(1, 1, 1, 3), rectangle(0, 0, 0, 0)},  // b has no area
        {rectangle(0, 0, 4, 4), rectangle(1, 1, 2, 2), rectangle(1, 1, 2, 2)},  // b inside a
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.result, rectangle::Intersection(c.a, c.b))
            << c.a.Left() << "," << c.a.Top() << " / " << c.b.Left() << "," << c.b.Top();
    }
}

TEST(Polar2, AnglesOfTheMainDirections)
{
    struct Case
    {
        vector3 v;
        float theta, rho;
    };
    // theta is the angle from +y, and rho turns about y from +z toward +x, so (-1,0,0) gives
    // 3pi/2, about 4.712389.
    const Case cases[] = {
        {vector3(0, 0, 1), N_HALF_PI, 0.0f},
        {vector3(1, 0, 0), N_HALF_PI, N_HALF_PI},
        {vector3(0, 0, -1), N_HALF_PI, N_PI},
        {vector3(-1, 0, 0), N_HALF_PI, 4.712389f},
        {vector3(0, 1, 0), 0.0f, 0.0f},
        {vector3(0, -3, 0), N_PI, 0.0f},
        {vector3(2, 0, 2), N_HALF_PI, N_PI * 0.25f},
        {vector3(-2, 0, -2), N_HALF_PI, N_PI * 1.25f},
        {vector3(0, 5, 5), N_PI * 0.25f, 0.0f},
    };
    for (const Case& c : cases)
    {
        polar2 p(c.v);
        EXPECT_NEAR(c.theta, p.theta, 1e-6f) << c.v.x << "," << c.v.y << "," << c.v.z;
        EXPECT_NEAR(c.rho, p.rho, 1e-6f) << c.v.x << "," << c.v.y << "," << c.v.z;
        if (c.v.x != 0.0f || c.v.z != 0.0f)
        {
            vector3 n(c.v);
            n.Norm();
            EXPECT_TRUE(Near(n, p.GetCartesian()));
        }
    }
    // every quadrant maps to 0..2pi without NaN, also for directions whose
    // normalised components round past 1
    for (int i = 0; i < 360; i++)
    {
        float a = i * N_PI / 180.0f;
        // Vectors only 1e-3 long, taken all around the x-z circle, must give rho equal to their
        // angle a.
        polar2 p(vector3(std::sin(a) * 1e-3f, 0.0f, std::cos(a) * 1e-3f));
        EXPECT_NEAR(a, p.rho, 1e-4f) << i;
    }
}

TEST(Line3, ClosestParam)
{
    line3 l(vector3(1, 0, 0), vector3(2, 0, 0));
    // The direction is (2,0,0) from (1,0,0), so t = (2-1)/2 = 0.5; for x = -1, t = (-1-1)/2 = -1,
    // since the parameter is not clamped.
    EXPECT_FLOAT_EQ(0.5f, l.ClosestParam(vector3(2, 5, 0)));
    EXPECT_FLOAT_EQ(-1.0f, l.ClosestParam(vector3(-1, 0, 3)));
    EXPECT_TRUE(Near(vector3(2, 0, 0), l.ClosestPoint(vector3(2, 5, 0))));
    // The closest point is (2,0,0), so the distance is sqrt(9 + 16) = 5.
    EXPECT_FLOAT_EQ(5.0f, l.Distance(vector3(2, 3, 4)));
    line3 zero(vector3(1, 1, 1), vector3(0, 0, 0));
    // A zero-length direction gives 0.
    EXPECT_EQ(0.0f, zero.ClosestParam(vector3(5, 5, 5)));
}

TEST(EnvelopeCurve, KeysAndSegments)
{
    const vector3 k0(0, 0, 0), k1(1, 2, 3), k2(10, 20, 30), k3(-1, -1, -1);
    // The keys sit at 0, 0.25, 0.75 and 1, with linear blending between neighbours.
    vector3EnvelopeCurve c(k0, k1, k2, k3, 0.25f, 0.75f);
    EXPECT_TRUE(Near(k0, c.GetValue(0.0f)));
    EXPECT_TRUE(Near(k1, c.GetValue(0.25f)));
    EXPECT_TRUE(Near(k2, c.GetValue(0.75f)));
    EXPECT_TRUE(Near(k3, c.GetValue(1.0f)));
    EXPECT_TRUE(Near(vector3(0.5f, 1, 1.5f), c.GetValue(0.125f)));
    // 0.5 lies halfway between the keys at 0.25 and 0.75, giving the mean of k1 and k2,
    // (5.5,11,16.5).
    EXPECT_TRUE(Near(vector3(5.5f, 11, 16.5f), c.GetValue(0.5f)));
    // a result is not changed by the next evaluation
    vector3 first = c.GetValue(0.0f);
    // The returned reference stays valid after the next evaluation.
    const vector3& held = c.GetValue(0.25f);
    c.GetValue(1.0f);
    EXPECT_TRUE(Near(k0, first));
    EXPECT_TRUE(Near(k1, held));

    vector3EnvelopeCurve copy;
    copy = c;
    EXPECT_TRUE(Near(k2, copy.GetValue(0.75f)));

    // a last key at 1 gives the last value there instead of dividing by 0
    vector3EnvelopeCurve edge(k0, k1, k2, k3, 0.5f, 1.0f);
    EXPECT_TRUE(Near(k3, edge.GetValue(1.0f)));

    // Positions outside 0..1 are fatal.
    EXPECT_OSTREL_FATAL(c.GetValue(1.5f), "expression: pos <= 1.0");
    EXPECT_OSTREL_FATAL(c.GetValue(-0.1f), "expression: pos >= 0.0");
}

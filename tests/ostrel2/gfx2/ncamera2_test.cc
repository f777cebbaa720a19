/*
 * Checks nCamera2's matrices against hand-computed values. The tests cover the default perspective
 * camera and the degree constructor, the dirty flag the setters raise, the orthogonal projection
 * and both view volumes, a given matrix with its inverse, and clip status. Each test builds its
 * own cameras, and matrices are compared element by element within a tolerance.
 */
#include "gfx2/ncamera2.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/// every element of a within tol of the expected row-major values
void ExpectMatrix(const float (&expected)[16], const matrix44& a, float tol)
{
    for (int i = 0; i < 16; i++)
    {
        // Names the element m<row><column> counting from 1, so a.m[2][3] prints as m34.
        EXPECT_NEAR(expected[i], a.m[i / 4][i % 4], tol) << "element m" << (i / 4 + 1) << (i % 4 + 1);
    }
}
}

TEST(nCamera2, DefaultPerspectiveProjection)
{
    // 60 degrees, 4:3, near 0.1, far 10000
    nCamera2 cam;
    EXPECT_EQ(nCamera2::Perspective, cam.GetType());
    // 60 degrees is pi/3, about 1.0471976 radians, and 4:3 is 1.3333334 as a float.
    EXPECT_FLOAT_EQ(1.0471976f, cam.GetAngleOfView());
    EXPECT_FLOAT_EQ(1.3333334f, cam.GetAspectRatio());
    // f = 1/tan(30°) = √3 ≈ 1.7320508, and the x scale f/(4/3) ≈ 1.2990381; both are checked
    // below.
    const float f = 1.0f / std::tan(1.0471976f / 2.0f);
    const float n = 0.1f;
    const float z = 10000.0f;
    // This is the right-handed perspective layout for row vectors: z scales by z/(n-z), and m34 =
    // -1 puts -z into w.
    const float proj[16] = {f / 1.3333334f, 0, 0, 0, 0, f, 0, 0, 0, 0, z / (n - z), -1, 0, 0, n * z / (n - z), 0};
    ExpectMatrix(proj, cam.GetProjection(), 1e-5f);
    EXPECT_NEAR(1.2990381f, cam.GetProjection().m[0][0], 1e-5f);
    EXPECT_NEAR(1.7320508f, cam.GetProjection().m[1][1], 1e-5f);

    // both shadow planes move toward the eye
    const float sn = n - 0.00007f;
    const float sz = z - 0.00007f;
    const float shadow[16] = {f / 1.3333334f, 0, 0, 0, 0, f, 0, 0, 0, 0, sz / (sn - sz), -1,
                              0, 0, sn * sz / (sn - sz), 0};
    ExpectMatrix(shadow, cam.GetShadowProjection(), 1e-5f);

    const matrix44 ident;
    // A projection times its inverse must give the identity within 1e-4.
    EXPECT_TRUE((cam.GetProjection() * cam.GetInvProjection()).IsEqual(ident, 1e-4f));

    // the degree constructor means the same camera
    nCamera2 deg(60.0f, 4.0f / 3.0f, 0.1f, 10000.0f);
    EXPECT_TRUE(deg.GetProjection().IsEqual(cam.GetProjection(), 1e-6f));
}

TEST(nCamera2, SettersMarkTheProjectionDirty)
{
    nCamera2 cam;
    const float before = cam.GetProjection().m[0][0];
    EXPECT_FALSE(cam.IsProjDirty());
    cam.SetAspectRatio(2.0f);
    EXPECT_TRUE(cam.IsProjDirty());
    // Only m11 depends on the aspect, as f/aspect, so going from 4:3 to 2 scales it by (4/3)/2:
    // 1.2990381 becomes about 0.8660254.
    EXPECT_NEAR(before * 1.3333334f / 2.0f, cam.GetProjection().m[0][0], 1e-5f);
    cam.SetFarPlane(100.0f);
    // After the far plane changes, the view volume's far z follows it.
    EXPECT_NEAR(100.0f, cam.GetViewVolume().maxCorner.z, 1e-4f);
}

TEST(nCamera2, OrthogonalProjectionAndViewVolumes)
{
    nCamera2 cam;
    cam.SetType(nCamera2::Orthogonal);
    cam.SetWidth(20.0f);
    cam.SetHeight(10.0f);
    cam.SetNearPlane(1.0f);
    cam.SetFarPlane(11.0f);
    // The scales are 2/20 = 0.1 and 2/10 = 0.2, and depth is 1/(near-far) = -0.1 with offset
    // near/(near-far) = -0.1, mapping depth 1..11 onto 0..1.
    const float proj[16] = {0.1f, 0, 0, 0, 0, 0.2f, 0, 0, 0, 0, -0.1f, 0, 0, 0, -0.1f, 1};
    ExpectMatrix(proj, cam.GetProjection(), 1e-6f);
    const bbox3& ortho = cam.GetViewVolume();
    // The orthogonal volume spans half the width and half the height around the axis, with z at
    // ±1000000 whatever near and far are.
    EXPECT_EQ(vector3(-10.0f, -5.0f, -1000000.0f), ortho.minCorner);
    EXPECT_EQ(vector3(10.0f, 5.0f, 1000000.0f), ortho.maxCorner);

    // a perspective volume spans the far plane's extent, near to far
    nCamera2 persp(90.0f, 2.0f, 1.0f, 10.0f);
    const bbox3& box = persp.GetViewVolume();
    // 90 degrees gives tan(45°) = 1, so at far 10 the half-height is 10 and the half-width is 10 ×
    // 2 = 20.
    EXPECT_NEAR(-20.0f, box.minCorner.x, 1e-4f);
    EXPECT_NEAR(10.0f, box.maxCorner.y, 1e-4f);
    EXPECT_FLOAT_EQ(1.0f, box.minCorner.z);
    EXPECT_FLOAT_EQ(10.0f, box.maxCorner.z);
}

TEST(nCamera2, GivenProjectionKeepsItsMatrix)
{
    matrix44 m;
    m.Scale(vector3(2.0f, 4.0f, 8.0f));
    nCamera2 cam;
    cam.SetType(nCamera2::ProjectionMatrix);
    cam.SetProjectionMatrix(m);
    cam.UpdateProjection();
    EXPECT_EQ(m, cam.GetProjection());
    // The inverse of a scale of 4 on y is 0.25.
    EXPECT_NEAR(0.25f, cam.GetInvProjection().m[1][1], 1e-6f);

    // a singular projection leaves its "inverse" an unchanged copy
    matrix44 flat;
    flat.Scale(vector3(1.0f, 0.0f, 1.0f));
    cam.SetProjectionMatrix(flat);
    EXPECT_EQ(flat, cam.GetInvProjection());
}

TEST(nCamera2, ClipStatusOfTheClipBox)
{
    // every corner maps onto itself (a projection whose inverse is exact:
    // the corners lie on the clip planes)
    nCamera2 box;
    box.SetType(nCamera2::Orthogonal);
    box.SetWidth(2.0f);
    box.SetHeight(2.0f);
    box.SetNearPlane(0.0f);
    box.SetFarPlane(1.0f);
    const matrix44 ident;
    EXPECT_EQ(nCamera2::Inside, box.GetClipStatus(ident, box.GetProjection()));

    nCamera2 cam;

    matrix44 beyond = cam.GetProjection();
    matrix44 shift;
    shift.Translate(vector3(5.0f, 0.0f, 0.0f));
    // Adds a shift of 5 in x after the projection, moving the box past the x clip plane.
    beyond = beyond * shift;
    EXPECT_EQ(nCamera2::Outside, cam.GetClipStatus(ident, beyond));

    matrix44 half = cam.GetProjection();
    matrix44 partly;
    partly.Translate(vector3(1.0f, 0.0f, 0.0f));
    // A shift of only 1 leaves part of the box inside the clip planes.
    half = half * partly;
    EXPECT_EQ(nCamera2::Clipped, cam.GetClipStatus(ident, half));
}

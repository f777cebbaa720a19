//------------------------------------------------------------------------------
//  The orbit camera control: where its buttons and sliders put the camera.
//------------------------------------------------------------------------------
#include "toolkit/norbitcameracontrol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// Allowed error for every float comparison of positions and axes.
const float Tolerance = 1e-4f;
/// the default distance, |(9, 9, 9)|
const float D = std::sqrt(243.0f);
/// the default eye's height above the horizon, seen from the centre
const float Elevation = std::asin(1.0f / std::sqrt(3.0f));

vector3 Unit(const vector3& v)
{
    return v / v.Len();
}

/// the point at the distance from the centre in the direction of the angles
/// (rho from +z towards +x, elevation above the horizon)
vector3 Orbit(const vector3& centre, float distance, float elevation, float rho)
{
    // rho is measured from +z towards +x and elevation above the horizon. At rho 0 and elevation 0
    // the point is centre + (0, 0, distance). The default eye (9, 9, 9) is distance √243 ≈ 15.5885
    // at rho π/4 and elevation asin(9/15.5885) = asin(1/√3).
    return centre + distance * vector3(std::cos(elevation) * std::sin(rho), std::sin(elevation),
                                       std::cos(elevation) * std::cos(rho));
}

void ExpectNear(const vector3& expected, const vector3& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, Tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, Tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, Tolerance) << what;
}

/// a camera at the eye looking at the centre along its -z, x axis level
void ExpectCamera(const matrix44& m, const vector3& eye, const vector3& centre)
{
    // The camera sits at the eye, and its z axis points from the centre to the eye. That check is
    // skipped when eye and centre coincide, since the direction is then undefined.
    ExpectNear(eye, m.Translation(), "eye");
    if ((eye - centre).Len() > Tolerance)
    {
        ExpectNear(Unit(eye - centre), m.ZAxis(), "z axis points back from the centre");
    }
    // A level x axis of unit length, with y = z × x, gives a right-handed camera without roll.
    // m[0][3] = 0 and m[3][3] = 1 check the affine last column.
    EXPECT_NEAR(0.0f, m.XAxis().y, Tolerance) << "x axis level";
    EXPECT_NEAR(1.0f, m.XAxis().Len(), Tolerance);
    ExpectNear(vector3::Cross(m.ZAxis(), m.XAxis()), m.YAxis(), "right-handed axes");
    EXPECT_EQ(0.0f, m.m[0][3]);
    EXPECT_EQ(1.0f, m.m[3][3]);
}
}

TEST(OrbitCameraControl, StartsAtTheDefaultEyeLookingAtTheOrigin)
{
    nOrbitCameraControl control;
    EXPECT_EQ(vector3(9.0f, 9.0f, 9.0f), control.GetDefaultEyePos());
    EXPECT_EQ(vector3(0.0f, 0.0f, 0.0f), control.GetDefaultCenterOfInterest());
    EXPECT_EQ(vector3(0.0f, 1.0f, 0.0f), control.GetDefaultUpVec());
    EXPECT_NEAR(15.5885f, control.GetDistance(), Tolerance);
    // The control stores the eye's height as a negative theta, the opposite sign of Elevation.
    EXPECT_NEAR(-Elevation, control.GetAngles().theta, Tolerance);
    EXPECT_NEAR(0.25f * N_PI, control.GetAngles().rho, Tolerance);
    ExpectCamera(control.GetViewMatrix(), vector3(9.0f, 9.0f, 9.0f), vector3(0.0f, 0.0f, 0.0f));
}

TEST(OrbitCameraControl, ButtonsAndSlidersMoveTheCamera)
{
    struct Case
    {
        const char* name;
        /// the default eye and centre, set before the reset
        vector3 eye, centre;
        /// the inputs of the first frame; the second frame has none
        std::function<void(nOrbitCameraControl&)> input;
        vector3 expectedEye, expectedCentre;
    };
    const vector3 origin(0.0f, 0.0f, 0.0f);
    const vector3 home(9.0f, 9.0f, 9.0f);
    const float q = 0.25f * N_PI;
    // the camera's own axes at the default eye
    const vector3 right = Unit(vector3(1.0f, 0.0f, -1.0f));
    const vector3 up = Unit(vector3(-1.0f, 2.0f, -1.0f));
    // Each slider unit moves 0.25 rad when orbiting: left raises rho, right lowers it, and down
    // raises the elevation. A button counts as pressed only at value 1. Panning moves eye and
    // centre together by 0.08 × distance per unit along the camera's x or y. At distance 0.5 the
    // pan is still 0.08, where 0.08 × 0.5 would be 0.04. Zooming changes the distance by a quarter
    // per unit: 15.59 becomes ×1.25 or ×0.75. At distance 1 the zoom is still 0.5 per unit, so 4
    // units down from 1 give 1 − 4 × 0.5 = −1 and the centre follows. An eye (1, 2, 7) around (1,
    // 2, 3) is at distance 4, elevation 0 and rho 0, so orbiting left puts it at rho 0.25.
    const Case cases[] = {
        {"no input", home, origin, [](nOrbitCameraControl&) {}, home, origin},
        {"orbit left", home, origin,
         [](nOrbitCameraControl& c) { c.SetOrbitButton(1); c.SetLeftSlider(1.0f); },
         Orbit(origin, D, Elevation, q + 0.25f), origin},
        {"orbit right by 2", home, origin,
         [](nOrbitCameraControl& c) { c.SetOrbitButton(1); c.SetRightSlider(2.0f); },
         Orbit(origin, D, Elevation, q - 0.5f), origin},
        {"orbit down tilts up", home, origin,
         [](nOrbitCameraControl& c) { c.SetOrbitButton(1); c.SetDownSlider(1.0f); },
         Orbit(origin, D, Elevation + 0.25f, q), origin},
        {"orbit up and down cancel", home, origin,
         [](nOrbitCameraControl& c) { c.SetOrbitButton(1); c.SetUpSlider(0.5f); c.SetDownSlider(0.5f); },
         home, origin},
        {"a button of 2 is not pressed", home, origin,
         [](nOrbitCameraControl& c) { c.SetOrbitButton(2); c.SetPanButton(2); c.SetZoomButton(2); c.SetLeftSlider(1.0f); },
         home, origin},
        {"sliders without buttons", home, origin,
         [](nOrbitCameraControl& c) { c.SetLeftSlider(1.0f); c.SetDownSlider(1.0f); }, home, origin},
        {"pan left moves along the camera's x", home, origin,
         [](nOrbitCameraControl& c) { c.SetPanButton(1); c.SetLeftSlider(1.0f); },
         home + right * (0.08f * D), right * (0.08f * D)},
        {"pan down moves along the camera's y", home, origin,
         [](nOrbitCameraControl& c) { c.SetPanButton(1); c.SetDownSlider(1.0f); },
         home + up * (0.08f * D), up * (0.08f * D)},
        {"pan at least 0.08 per unit", vector3(0.0f, 0.0f, 0.5f), origin,
         [](nOrbitCameraControl& c) { c.SetPanButton(1); c.SetLeftSlider(1.0f); },
         vector3(0.08f, 0.0f, 0.5f), vector3(0.08f, 0.0f, 0.0f)},
        {"zoom out by a quarter of the distance", home, origin,
         [](nOrbitCameraControl& c) { c.SetZoomButton(1); c.SetLeftSlider(1.0f); }, home * 1.25f, origin},
        {"zoom in with down", home, origin,
         [](nOrbitCameraControl& c) { c.SetZoomButton(1); c.SetDownSlider(1.0f); }, home * 0.75f, origin},
        {"zoom at least 0.5 per unit", vector3(0.0f, 0.0f, 1.0f), origin,
         [](nOrbitCameraControl& c) { c.SetZoomButton(1); c.SetLeftSlider(1.0f); }, vector3(0.0f, 0.0f, 1.5f),
         origin},
        {"zooming through the centre stops there", vector3(0.0f, 0.0f, 1.0f), origin,
         [](nOrbitCameraControl& c) { c.SetZoomButton(1); c.SetDownSlider(4.0f); }, vector3(0.0f, 0.0f, -1.0f),
         vector3(0.0f, 0.0f, -1.0f)},
        {"off-centre default", vector3(1.0f, 2.0f, 7.0f), vector3(1.0f, 2.0f, 3.0f),
         [](nOrbitCameraControl& c) { c.SetOrbitButton(1); c.SetLeftSlider(1.0f); },
         Orbit(vector3(1.0f, 2.0f, 3.0f), 4.0f, 0.0f, 0.25f), vector3(1.0f, 2.0f, 3.0f)},
        {"an eye below the centre stays below", vector3(0.0f, -5.0f, 5.0f), origin,
         [](nOrbitCameraControl&) {}, vector3(0.0f, -5.0f, 5.0f), origin},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        nOrbitCameraControl control;
        control.SetDefaultEyePos(c.eye);
        control.SetDefaultCenterOfInterest(c.centre);
        // Defaults take effect only at Reset, so each case sets them on a fresh control before
        // resetting.
        control.Reset();
        c.input(control);
        // The first Update applies the inputs. After the buttons are released, the second Update
        // applies none, since sliders without a pressed button do nothing. That second Update is
        // where a distance below zero is settled.
        control.Update();
        control.SetOrbitButton(0);
        control.SetPanButton(0);
        control.SetZoomButton(0);
        control.Update();
        ExpectCamera(control.GetViewMatrix(), c.expectedEye, c.expectedCentre);
        ExpectNear(c.expectedCentre, control.GetCenterOfInterest(), "centre");
    }
}

TEST(OrbitCameraControl, ADistanceBelowZeroBecomesZeroAtTheNextUpdate)
{
    nOrbitCameraControl control;
    control.SetDefaultEyePos(vector3(0.0f, 0.0f, 1.0f));
    control.Reset();
    control.SetZoomButton(1);
    control.SetDownSlider(4.0f);
    control.Update();
    // One zoom step of 4 units at 0.5 each takes the distance from 1 to −1, which puts the eye
    // behind the centre.
    EXPECT_FLOAT_EQ(-1.0f, control.GetDistance()) << "1 - 4 x 0.5";
    ExpectNear(vector3(0.0f, 0.0f, -1.0f), control.GetViewMatrix().Translation(), "behind the centre");

    control.SetZoomButton(0);
    control.Update();
    // At the next Update the distance becomes 0 and the centre moves to where the camera already
    // stood, so the view does not jump.
    EXPECT_EQ(0.0f, control.GetDistance());
    ExpectNear(vector3(0.0f, 0.0f, -1.0f), control.GetCenterOfInterest(), "the centre where the camera was");
}

TEST(OrbitCameraControl, TheResetButtonReturnsToTheDefaultViewOnce)
{
    nOrbitCameraControl control;
    control.SetOrbitButton(1);
    control.SetLeftSlider(1.0f);
    control.Update();
    control.Update();
    // Input keeps acting on every Update while the button is held: two Updates add 0.25 each to
    // π/4.
    EXPECT_NEAR(0.25f * N_PI + 0.5f, control.GetAngles().rho, Tolerance);

    control.SetOrbitButton(0);
    control.SetResetButton(1);
    control.Update();
    // The reset button is consumed by the Update that performs the reset, so it reads 0
    // afterwards.
    EXPECT_EQ(0, control.GetResetButton());
    ExpectCamera(control.GetViewMatrix(), vector3(9.0f, 9.0f, 9.0f), vector3(0.0f, 0.0f, 0.0f));

    // new defaults take effect at the next reset
    control.SetDefaultEyePos(vector3(0.0f, 3.0f, 4.0f));
    control.SetDefaultCenterOfInterest(vector3(0.0f, 3.0f, 0.0f));
    // Changing the defaults alone does not move the camera.
    control.Update();
    ExpectCamera(control.GetViewMatrix(), vector3(9.0f, 9.0f, 9.0f), vector3(0.0f, 0.0f, 0.0f));
    control.SetResetButton(1);
    control.Update();
    // The new eye (0, 3, 4) lies 4 from the centre (0, 3, 0).
    EXPECT_FLOAT_EQ(4.0f, control.GetDistance());
    ExpectCamera(control.GetViewMatrix(), vector3(0.0f, 3.0f, 4.0f), vector3(0.0f, 3.0f, 0.0f));
}

//------------------------------------------------------------------------------
//  The fixed views' chase cameras: the side view follows the ship's Z
//  only out of its dead zone, the top view rides above and behind the
//  ship in its own frame; both zoom between their limits.
//------------------------------------------------------------------------------
#include "ky/ky/combattest.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "graphics/cameraentity.h"
#include "graphics/server.h"
#include "ky/sidechasecameraproperty.h"
#include "ky/upsidechasecameraproperty.h"
#include "msg/cameradistance.h"
#include "msg/cameraorbit.h"
#include "support/testenv.h"

#include <cmath>

namespace
{
class ChaseCameraTest : public CombatTest
{
protected:
    /// a ship with the camera property at the transform, holding the camera focus
    Ptr<Game::Entity> Ship(const char* property, const matrix44& transform = matrix44())
    {
        // The two null arguments leave the ship without a physics body, so the tests move it by
        // setting its transform attribute alone.
        Ptr<Game::Entity> ship = this->Attach("Player", {property}, transform, nullptr);
        this->focusManager->SetCameraFocusEntity(ship);
        // This frame applies the new focus before the test reads the camera; each test then runs
        // one more frame before checking, because the side view later needs an extra frame to
        // reach its start position.
        this->Frame();
        return ship;
    }

    // The camera is read from the graphics server, not from the property, so the checks show the
    // transform that was actually handed on.
    static const matrix44& Camera() { return Graphics::Server::Instance()->GetCamera()->GetTransform(); }

    static void Move(Game::Entity* ship, const vector3& position)
    {
        // Only the attribute changes; with no physics body, nothing writes it back, so the camera
        // follows exactly this position in the next frame.
        ship->SetMatrix44(Attr::Transform, At(position));
    }

    static void Zoom(Game::Entity* ship, float change, int times = 1)
    {
        // Each message is queued and handled in a later frame. The tests therefore call Frame once
        // after the whole batch, and then all the changes have been applied.
        for (int i = 0; i < times; i++)
        {
            Ptr<Message::CameraDistance> msg = Message::CameraDistance::Create();
            msg->relativeDistanceChange = change;
            ship->SendAsync(msg);
        }
    }
};

/// rows x, y, z and the position, each to a thousandth
void ExpectCamera(const matrix44& m, const vector3& x, const vector3& y, const vector3& z, const vector3& position)
{
    // Each axis is compared within a thousandth, which leaves room for the sine and cosine of the
    // tilt. A failing check prints the actual components.
    EXPECT_TRUE(m.XAxis().IsEqual(x, 1e-3f)) << m.XAxis().x << "," << m.XAxis().y << "," << m.XAxis().z;
    EXPECT_TRUE(m.YAxis().IsEqual(y, 1e-3f)) << m.YAxis().x << "," << m.YAxis().y << "," << m.YAxis().z;
    EXPECT_TRUE(m.ZAxis().IsEqual(z, 1e-3f)) << m.ZAxis().x << "," << m.ZAxis().y << "," << m.ZAxis().z;
    const vector3 p = m.Translation();
    EXPECT_TRUE(p.IsEqual(position, 1e-3f)) << p.x << "," << p.y << "," << p.z;
}
}

TEST_F(ChaseCameraTest, TheSideViewLooksAlongMinusXAndFollowsTheShipsZOnlyOutOfItsDeadZone)
{
    Ptr<Game::Entity> ship = this->Ship("SideChaseCameraProperty", At(vector3(7, 3, 0)));
    this->Frame();
    const vector3 x(0, 0, -1), y(0, 1, 0), z(1, 0, 0);
    // d = 15: 95 units out, a dead zone of 50; neither X nor Y of the ship matter
    ExpectCamera(Camera(), x, y, z, vector3(95, 0, 0));
    Move(ship, vector3(-40, 12, -50));
    this->Frame();
    ExpectCamera(Camera(), x, y, z, vector3(95, 0, 0));
    // Z -50 still lies on the edge of the zone, but -51 is one unit past it, so the camera moves
    // by just that unit to -1.
    Move(ship, vector3(0, 0, -51));
    this->Frame();
    ExpectCamera(Camera(), x, y, z, vector3(95, 0, -1));
    // For Z 60 the camera trails it by the zone width: 60 - 50 = 10.
    Move(ship, vector3(0, 0, 60));
    this->Frame();
    ExpectCamera(Camera(), x, y, z, vector3(95, 0, 10));

    // zoomed in to 1.5: 27.5 units out, a dead zone of 9.5
    Zoom(ship, -1.0f, 14);
    this->Frame();
    ExpectCamera(Camera(), x, y, z, vector3(27.5f, 0, 50.5f));
    // Z 41 is exactly 9.5 below 50.5, so it is still inside the zone and the camera holds.
    Move(ship, vector3(0, 0, 41));
    this->Frame();
    ExpectCamera(Camera(), x, y, z, vector3(27.5f, 0, 50.5f));
}

TEST_F(ChaseCameraTest, TheTopViewRidesAboveAndBehindTheShipTiltedByItsZoomAndTurnsWithIt)
{
    Ptr<Game::Entity> ship = this->Ship("UpSideChaseCameraProperty", At(vector3(10, 0, -20)));
    this->Frame();
    // d = 11: 70 above, 60 behind, tilted forward by 1.1 radians
    const float c = std::cos(1.1f), s = std::sin(1.1f);
    // From Z -20, being 60 behind gives Z 40. The Y and Z rows are the tilt of 1.1 radians about
    // X.
    ExpectCamera(Camera(), vector3(1, 0, 0), vector3(0, s, -c), vector3(0, c, s), vector3(10, 70, 40));

    Zoom(ship, -1.0f, 10);
    this->Frame();
    const float c2 = std::cos(0.15f), s2 = std::sin(0.15f);
    // With the distance clamped at 1.5, the camera is 22.5 above and 12.5 behind: -20 + 12.5 =
    // -7.5. The tilt drops to 0.15.
    ExpectCamera(Camera(), vector3(1, 0, 0), vector3(0, s2, -c2), vector3(0, c2, s2), vector3(10, 22.5f, -7.5f));

    // yawed a quarter turn left, the ship looks along -x: the camera stays behind it, at +x
    matrix44 yawed;
    yawed.RotateY(N_PI / 2.0f);
    yawed.SetTranslation(vector3(10, 0, -20));
    ship->SetMatrix44(Attr::Transform, yawed);
    this->Frame();
    // "Behind" follows the yaw, so the 12.5 is now along +x: 10 + 12.5 = 22.5.
    ExpectCamera(Camera(), vector3(0, 0, -1), vector3(-c2, s2, 0), vector3(s2, c2, 0), vector3(22.5f, 22.5f, -20));
}

TEST_F(ChaseCameraTest, ZoomStopsAtTheLimitsAndTheOrbitChangesNothingVisible)
{
    Ptr<Game::Entity> side = this->Ship("SideChaseCameraProperty");
    // The distance already starts at the maximum of 15, so zooming out leaves the camera at 95.
    Zoom(side, 1.0f);
    this->Frame();
    EXPECT_EQ(95.0f, Camera().Translation().x);
    Ptr<Message::CameraOrbit> orbit = Message::CameraOrbit::Create();
    orbit->horizontalRotation = 1.0f;
    orbit->verticalRotation = 1.0f;
    side->SendAsync(orbit);
    this->Frame();
    ExpectCamera(Camera(), vector3(0, 0, -1), vector3(0, 1, 0), vector3(1, 0, 0), vector3(95, 0, 0));
    Zoom(side, -1.0f, 20);
    this->Frame();
    EXPECT_EQ(27.5f, Camera().Translation().x);
    Zoom(side, -1.0f);
    this->Frame();
    // The minimum is already reached, so one more step inward changes nothing.
    EXPECT_EQ(27.5f, Camera().Translation().x);
}

TEST_F(ChaseCameraTest, BothAreCameraPropertiesWithTheirOwnDefaultsButNoChaseCamerasForTypeQueries)
{
    struct Case
    {
        const char* name;
        float distance;
    };
    for (const Case& c : {Case{"SideChaseCameraProperty", 15.0f}, Case{"UpSideChaseCameraProperty", 11.0f}})
    {
        Ptr<Game::Entity> ship = this->Attach("Player", {c.name}, matrix44(), nullptr);
        // Only one property is attached, so index 0 is the camera property.
        Game::Property* camera = ship->GetPropertyAt(0);
        EXPECT_STREQ("Properties::CameraProperty", camera->GetRtti()->GetParent()->GetName().Get()) << c.name;
        EXPECT_TRUE(ship->HasProperty(&Properties::CameraProperty::RTTI)) << c.name;
        EXPECT_FALSE(ship->HasProperty(&Properties::ChaseCameraProperty::RTTI)) << c.name;
        EXPECT_EQ(c.distance, ship->GetFloat(Attr::CameraDistance)) << c.name;
        EXPECT_EQ(1.5f, ship->GetFloat(Attr::CameraMinDistance)) << c.name;
        EXPECT_EQ(15.0f, ship->GetFloat(Attr::CameraMaxDistance)) << c.name;
        EXPECT_EQ(vector3(0, 1.5f, 0), ship->GetVector3(Attr::CameraOffset)) << c.name;
        EXPECT_EQ(1.0f, ship->GetFloat(Attr::CameraDistanceStep)) << c.name;
        EXPECT_FLOAT_EQ(-0.34906587f, ship->GetFloat(Attr::CameraDefaultTheta)) << c.name;
        EXPECT_EQ(c.distance, static_cast<Properties::ChaseCameraProperty*>(camera)->GetCameraDistance()) << c.name;
    }
}

TEST_F(ChaseCameraTest, AFocusedViewWithoutALevelCameraIsFatal)
{
    Ptr<Game::Entity> ship = this->Ship("SideChaseCameraProperty");
    auto* camera = static_cast<Properties::SideChaseCameraProperty*>(ship->GetPropertyAt(0));
    // With the level removed, UpdateCamera fails its "camera != 0" check. The level is restored
    // afterwards so that teardown still finds it.
    Graphics::Server::Instance()->SetLevel(nullptr);
    EXPECT_OSTREL_FATAL(camera->UpdateCamera(), "camera != 0");
    Graphics::Server::Instance()->SetLevel(this->graphicsLevel);
}

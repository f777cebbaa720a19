//------------------------------------------------------------------------------
//  The player input properties: held keys as thrust that settles at ten
//  steps, the ship's frame, roll and mouse yaw, the fire buttons, a ship
//  that loses the focus gliding to rest, the side view's world-space
//  thrust without spin, the zoom, and the whole road from a held key to
//  the ship's speed.
//------------------------------------------------------------------------------
#include "ky/ky/shipworldtest.h"

#include "attr/attributes.h"
#include "input/buttonsource.h"
#include "ky/sideviewinputproperty.h"
#include "ky/thirdpersoninputproperty.h"
#include "ky/upsideviewinputproperty.h"
#include "mathlib/nmath.h"
#include "support/veldorin/inputtest.h"

#include <cmath>

using propertytest::At;
using shipworld::ExpectNear;

namespace
{
class InputPropertiesTest : public ShipWorldTest
{
protected:
    /// an entity of the properties (and a recorder), with the focus
    Ptr<Game::Entity> Player(const std::vector<std::string>& kinds, const matrix44& transform = matrix44())
    {
        std::vector<std::string> properties = kinds;
        properties.push_back("MessageRecorder");
        Ptr<Game::Entity> player = this->Attach(properties, transform);
        this->focusManager->SetInputFocusEntity(player);
        return player;
    }
    /// a notch of the relative mouse's wheel, down and up in one frame
    void MouseWheel(const char* mapping)
    {
        const int button =
            static_cast<Input::ButtonSource*>(this->input->GetMapping(mapping)->GetInputSource())->GetButton();
        inputtest::LinkRawEvent(nInputEvent::ButtonDown, nInputEvent::RelMouse, button);
        inputtest::LinkRawEvent(nInputEvent::ButtonUp, nInputEvent::RelMouse, button);
    }
    template <class TYPE> static const ShipControls& Controls(Game::Entity* e)
    {
        return Find<TYPE>(e)->GetControls();
    }
};
}

TEST_F(InputPropertiesTest, AHeldKeyThrustsAndSettlesAtTenTwoKeysAtTheDiagonal)
{
    Ptr<Game::Entity> player = this->Player({"ThirdPersonInputProperty"});
    KeyDown("w");
    this->Frame();
    // each frame the thrust sent grows by one step and decays by 0.9
    EXPECT_EQ("dir=0,0,-1 vel=1 rot=0,0,0", Recorder(player)->Take());
    this->Frame();
    EXPECT_EQ("dir=0,0,-1.9 vel=1.9 rot=0,0,0", Recorder(player)->Take());
    this->Frame();
    EXPECT_EQ("dir=0,0,-2.71 vel=2.71 rot=0,0,0", Recorder(player)->Take());
    for (int i = 0; i < 150; i++)
    {
        this->Frame();
    }
    ExpectNear(vector3(0.0f, 0.0f, -9.0f), Controls<Properties::ThirdPersonInputProperty>(player).GetThrust(), 1e-3f);

    // a second, perpendicular key: both settle at ten, the speed at sqrt(200)
    KeyDown("d");
    for (int i = 0; i < 150; i++)
    {
        this->Frame();
    }
    Recorder(player)->words.clear();
    this->Frame();
    const vector3 thrust = Controls<Properties::ThirdPersonInputProperty>(player).GetThrust() * (1.0f / 0.9f);
    ExpectNear(vector3(10.0f, 0.0f, -10.0f), thrust, 1e-3f);
    // the arrow key of a held key counts once; left and right cancel out
    KeyDown("up");
    KeyDown("a");
    for (int i = 0; i < 150; i++)
    {
        this->Frame();
    }
    this->Frame();
    const vector3 cancelled = Controls<Properties::ThirdPersonInputProperty>(player).GetThrust() * (1.0f / 0.9f);
    ExpectNear(vector3(0.0f, 0.0f, -10.0f), cancelled, 1e-3f);
}

TEST_F(InputPropertiesTest, ThrustAndSpinAreInTheShipsFrameRollSettlesAtThreeAndTheMouseYaws)
{
    // turned a quarter to the left: the ship's forward is world -x
    matrix44 turned;
    turned.RotateY(N_PI / 2.0f);
    Ptr<Game::Entity> player = this->Player({"ThirdPersonInputProperty"}, turned);
    KeyDown("w");
    KeyDown("q");
    this->Frame();
    EXPECT_EQ("dir=-1,0,4.37114e-08 vel=1 rot=0.3,0,-1.31134e-08", Recorder(player)->Take());
    KeyUp("w");
    for (int i = 0; i < 150; i++)
    {
        this->Frame();
    }
    ExpectNear(vector3(0.0f, 0.0f, 2.7f), Controls<Properties::ThirdPersonInputProperty>(player).GetTurn(), 1e-3f);
    KeyUp("q");
    // the other way, with its arrow-key twin held too: it counts once
    KeyDown("e");
    KeyDown("next");
    for (int i = 0; i < 300; i++)
    {
        this->Frame();
    }
    ExpectNear(vector3(0.0f, 0.0f, -2.7f), Controls<Properties::ThirdPersonInputProperty>(player).GetTurn(), 1e-3f);
    KeyUp("e");
    KeyUp("next");

    // the mouse to the left: a yaw to the left, nothing else
    Ptr<Game::Entity> other = this->Player({"UpSideViewInputProperty"});
    this->Frame();
    const vector3 before = Controls<Properties::UpSideViewInputProperty>(other).GetTurn();
    MouseAxis(0, 10.0f);
    this->Frame();
    const vector3 after = Controls<Properties::UpSideViewInputProperty>(other).GetTurn();
    EXPECT_GT(after.y, before.y * 0.9f + 1e-3f);
    EXPECT_FLOAT_EQ(0.0f, after.x);
}

TEST_F(InputPropertiesTest, AClickOfAMouseButtonFiresOnAndOffForItsSlot)
{
    Ptr<Game::Entity> player = this->Player({"ThirdPersonInputProperty"});
    this->Frame();
    Recorder(player)->Take();
    MouseButton(nInputEvent::ButtonDown, 0);
    MouseButton(nInputEvent::ButtonUp, 0);
    this->Frame();
    EXPECT_EQ("fire=on,0 fire=off,0 dir=0,0,0 vel=0 rot=0,0,0", Recorder(player)->Take());
    MouseButton(nInputEvent::ButtonDown, 1);
    this->Frame();
    MouseButton(nInputEvent::ButtonUp, 1);
    this->Frame();
    EXPECT_EQ("fire=on,1 dir=0,0,0 vel=0 rot=0,0,0 fire=off,1 dir=0,0,0 vel=0 rot=0,0,0", Recorder(player)->Take());

    // the side and top views have no weapons
    Ptr<Game::Entity> side = this->Player({"SideViewInputProperty"});
    this->Frame();
    MouseButton(nInputEvent::ButtonDown, 0);
    MouseButton(nInputEvent::ButtonUp, 0);
    this->Frame();
    EXPECT_EQ(std::string::npos, Recorder(side)->Take().find("fire"));
}

TEST_F(InputPropertiesTest, AShipWithoutTheFocusReadsNothingAndGlidesToRest)
{
    Ptr<Game::Entity> player = this->Player({"ThirdPersonInputProperty"});
    KeyDown("w");
    this->Frame();
    this->Frame();
    Recorder(player)->Take();
    this->focusManager->SetInputFocusEntity(nullptr);
    // the key is still down, but nothing reads it: the thrust decays
    this->Frame();
    EXPECT_EQ("dir=0,0,-1.71 vel=1.71 rot=0,0,0", Recorder(player)->Take());
    this->Frame();
    EXPECT_EQ("dir=0,0,-1.539 vel=1.539 rot=0,0,0", Recorder(player)->Take());
}

TEST_F(InputPropertiesTest, TheSideViewThrustsInTheWorldsYZPlaneAndNeverSpins)
{
    matrix44 turned;
    turned.RotateY(1.0f);
    Ptr<Game::Entity> player = this->Player({"SideViewInputProperty"}, turned);
    KeyDown("a");
    KeyDown("w");
    MouseAxis(0, 10.0f);
    KeyDown("q");
    this->Frame();
    EXPECT_EQ("dir=0,1,1 vel=1.41421 rot=0,0,0", Recorder(player)->Take());
    KeyUp("a");
    KeyUp("w");
    KeyDown("d");
    KeyDown("s");
    this->Frame();
    EXPECT_EQ("dir=0,-0.1,-0.1 vel=0.141421 rot=0,0,0", Recorder(player)->Take());
}

TEST_F(InputPropertiesTest, TheWheelAndTheZoomKeysMoveTheCameraFocusEntity)
{
    Ptr<Game::Entity> player = this->Player({"UpSideViewInputProperty"});
    Ptr<Game::Entity> camera = this->Attach({"VideoCameraProperty", "MessageRecorder"});
    this->focusManager->SetCameraFocusEntity(camera);
    this->Frame();
    KeyDown("plus");
    KeyUp("plus");
    this->Frame();
    // a notch of the wheel up, in towards the ship
    MouseWheel("mouseWheelUp");
    this->Frame();
    KeyDown("minus");
    KeyUp("minus");
    this->Frame();
    EXPECT_EQ("zoom=-1 zoom=-1 zoom=1", Recorder(camera)->Take());
}

TEST_F(InputPropertiesTest, AHeldKeyFliesTheShipAtTwentyFiveUnitsASecond)
{
    Ptr<Game::Entity> player = this->Player({"SpaceshipPhysicsProperty", "ThirdPersonInputProperty"});
    KeyDown("w");
    for (int i = 0; i < 150; i++)
    {
        this->Frame();
    }
    ExpectNear(vector3(0.0f, 0.0f, -25.0f), player->GetVector3(Attr::VelocityVector), 1e-3f);
    EXPECT_TRUE(player->GetBool(Attr::Moving));
    // released: the ship glides to rest
    KeyUp("w");
    for (int i = 0; i < 300; i++)
    {
        this->Frame();
    }
    EXPECT_LT(player->GetVector3(Attr::VelocityVector).Len(), 0.01f);
}

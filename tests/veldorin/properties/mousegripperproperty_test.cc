//------------------------------------------------------------------------------
//  Properties::MouseGripperProperty: grabbing the body under the mouse,
//  dragging it after the mouse ray, and what lets it go or never grabs.
//
//  The level camera stands at (0, 0, 10) looking along -z; the mouse in
//  the window's middle points straight ahead.
//------------------------------------------------------------------------------
#include "veldorin/properties/viewertest.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "gfx2/ngfxserver2.h"
#include "input/ninputserver.h"
#include "properties/mousegripperproperty.h"
#include "support/vectornear.h"

using propertytest::At;
using vectornear::Near;

namespace
{
// Each test starts with a gripper entity attached, the gfx server's camera placed at (0, 0, 10)
// and the mouse at the window's middle, then adds the bodies it needs.
class GripperTest : public ViewerTest
{
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        // Each composite has one body with one box shape; only the size and the material differ.
        const std::string header = "<?xml version=\"1.0\"?>\n"
                                   "<Composite numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\" numShapes=\"0\">\n";
        // a wooden block light enough to drag, one of metal too heavy, and
        // a character's body
        this->WriteComposite("light", header + "<RigidBody name=\"b\" numShapes=\"1\"><BoxShape pos=\"0 0 0\" "
                                               "rot=\"0 0 0 1\" size=\"0.1 0.1 0.1\" mat=\"Wood\"/></RigidBody>\n"
                                               "</Composite>\n");
        // "heavy" is a 1-unit box of Metal; a test below drags it aside until the grip drops out.
        this->WriteComposite("heavy", header + "<RigidBody name=\"b\" numShapes=\"1\"><BoxShape pos=\"0 0 0\" "
                                               "rot=\"0 0 0 1\" size=\"1 1 1\" mat=\"Metal\"/></RigidBody>\n"
                                               "</Composite>\n");
        // "person" uses the Character material, which the gripper does not grab in the test below.
        this->WriteComposite("person", header + "<RigidBody name=\"b\" numShapes=\"1\"><BoxShape pos=\"0 0 0\" "
                                                "rot=\"0 0 0 1\" size=\"1 1 1\" mat=\"Character\"/></RigidBody>\n"
                                                "</Composite>\n");
        this->gripper = this->MakeEntity({"MouseGripperProperty"});
        this->entityManager->AttachEntity(this->gripper);
        this->PlaceCamera();
        this->MouseMove(0.5f, 0.5f);
    }

    void TearDown() override
    {
        this->gripper = 0;
        ViewerTest::TearDown();
    }

    /// the gfx server's camera at (0, 0, 10), as rendering would leave it
    void PlaceCamera()
    {
        nGfxServer2* gfx = nGfxServer2::Instance();
        gfx->SetCamera(this->Camera()->GetCamera());
        // The view matrix is the inverse of the camera's placement, so a camera at (0, 0, 10)
        // gives a view that translates by (0, 0, -10).
        matrix44 view = At(vector3(0, 0, 10));
        view.InvertAffine();
        gfx->SetTransform(nGfxServer2::View, view);
    }

    /// a body of the composite at the position, resting without gravity
    Ptr<Game::Entity> Body(const char* composite, const vector3& position)
    {
        Ptr<Game::Entity> entity = this->MakeEntity({"PhysicsProperty"});
        entity->SetString(Attr::Physics, composite);
        entity->SetMatrix44(Attr::Transform, At(position));
        this->entityManager->AttachEntity(entity);
        return entity;
    }

    void MouseMove(float x, float y)
    {
        // The event is queued in the input server for the next frame; relative coordinates run
        // from 0 to 1 and absolute ones are scaled to 800 by 600, so (0.5, 0.5) becomes pixel
        // (400, 300).
        nInputServer* engine = nInputServer::Instance();
        nInputEvent* event = engine->NewEvent();
        event->SetType(nInputEvent::MouseMove);
        event->SetDeviceId(nInputEvent::Mouse);
        event->SetRelPos(x, y);
        event->SetAbsPos(int(x * 800.0f), int(y * 600.0f));
        engine->LinkEvent(event);
    }

    Properties::MouseGripperProperty* Gripper() const
    {
        return Find<Properties::MouseGripperProperty>(this->gripper);
    }

    /// a frame with the left button going down (and up again, when asked)
    void Click(bool release)
    {
        // Button 0 is the left button; without the release it stays held across frames.
        this->MouseButton(nInputEvent::ButtonDown, 0);
        if (release)
        {
            this->MouseButton(nInputEvent::ButtonUp, 0);
        }
        this->Frame();
    }

    Ptr<Game::Entity> gripper;
};
}

TEST_F(GripperTest, TheLeftButtonGrabsTheBodyUnderTheMouseAndLettingGoReleasesIt)
{
    Ptr<Game::Entity> body = this->Body("light", vector3(0, 0, 0));
    // The defaults are a grab range of 20 and the gripper enabled.
    EXPECT_FLOAT_EQ(20.0f, this->gripper->GetFloat(Attr::MaxDistance));
    EXPECT_TRUE(this->gripper->GetBool(Attr::Enabled));
    this->Frame();
    this->Frame();
    // nothing gripped: the target sits at the contact, without lag
    EXPECT_FALSE(this->Gripper()->IsGripping());
    // The ray from the camera along -z hits the box's near face at z = 0.05, and with nothing
    // gripped the target equals that contact.
    EXPECT_TRUE(Near(vector3(0, 0, 0.05f), this->Gripper()->GetContact().position, 1e-3f));
    EXPECT_TRUE(Near(vector3(0, 0, 0.05f), this->Gripper()->GetTarget().GetState(), 1e-3f));

    this->Click(false);
    ASSERT_TRUE(this->Gripper()->IsGripping());
    EXPECT_NE(nullptr, this->Gripper()->GetDummyBodyId());
    // The ray starts about 0.11 in front of the camera at z = 10, so the distance to the face at
    // 0.05 is 9.95 - 0.11, about 9.84.
    EXPECT_NEAR(9.95f - 0.11f, this->Gripper()->GetGrabDistance(), 0.02f) << "from the ray's start near the camera";
    // While gripping, the dummy body is tied by two joints.
    EXPECT_EQ(2, dBodyGetNumJoints(this->Gripper()->GetDummyBodyId()));

    // the mouse moves right: the target trails the ray's point
    this->MouseMove(0.7f, 0.5f);
    this->Frame();
    this->Frame(0.1);
    const FeedbackLoop& target = this->Gripper()->GetTarget();
    // The goal moves to the point on the new ray at the grab distance, beyond x = 0.5; after 0.1
    // seconds the state has moved toward it but not reached it.
    EXPECT_GT(target.GetGoal().x, 0.5f);
    EXPECT_GT(target.GetState().x, 0.0f);
    EXPECT_LT(target.GetState().x, target.GetGoal().x);
    this->Frame(0.5);
    this->Frame(0.5);
    // Two half-second frames let the held body follow past x = 0.1.
    EXPECT_GT(body->GetMatrix44(Attr::Transform).Translation().x, 0.1f) << "the body follows";
    EXPECT_TRUE(this->Gripper()->IsGripping()) << "a light body is held";

    // Releasing the left button ends the grip and removes the dummy body.
    this->MouseButton(nInputEvent::ButtonUp, 0);
    this->Frame();
    EXPECT_FALSE(this->Gripper()->IsGripping());
    EXPECT_EQ(nullptr, this->Gripper()->GetDummyBodyId());
}

TEST_F(GripperTest, NothingIsGrabbedWithControlHeldBeyondTheRayOrOfACharacter)
{
    Ptr<Game::Entity> body = this->Body("light", vector3(0, 0, 0));
    this->Frame();
    // Holding ctrl while clicking prevents the grab; ctrl and the button are both released before
    // the next part.
    this->Key(nInputEvent::KeyDown, "ctrl");
    this->Click(false);
    EXPECT_FALSE(this->Gripper()->IsGripping());
    this->Key(nInputEvent::KeyUp, "ctrl");
    this->MouseButton(nInputEvent::ButtonUp, 0);
    this->Frame();
    this->entityManager->RemoveEntity(body);

    // 24.95 units away: the 20-unit ray ends short of it
    Ptr<Game::Entity> far = this->Body("light", vector3(0, 0, -15));
    this->Frame();
    this->Click(true);
    EXPECT_FALSE(this->Gripper()->IsGripping());
    // With no hit the target lies at the ray's end: the ray starts at z = 10 - 0.11 and runs 20
    // units, reaching z = -10.11.
    EXPECT_TRUE(Near(vector3(0, 0, 10.0f - 0.11f - 20.0f), this->Gripper()->GetTarget().GetState(), 0.02f));
    this->entityManager->RemoveEntity(far);

    Ptr<Game::Entity> person = this->Body("person", vector3(0, 0, 0));
    this->Frame();
    this->Click(true);
    // The Character body gives no contact at all, so nothing is grabbed.
    EXPECT_FALSE(this->Gripper()->IsGripping());
    EXPECT_EQ(nullptr, this->Gripper()->GetContact().GetEntity());
}

TEST_F(GripperTest, TheRightButtonOrAClickWithinOneFrameLetsGo)
{
    Ptr<Game::Entity> body = this->Body("light", vector3(0, 0, 0));
    this->Frame();
    // Down and up in the same frame: the grab is made and released at once, leaving no dummy.
    this->Click(true);
    EXPECT_FALSE(this->Gripper()->IsGripping()) << "grabbed and released at once";
    EXPECT_EQ(nullptr, this->Gripper()->GetDummyBodyId());

    this->Click(false);
    ASSERT_TRUE(this->Gripper()->IsGripping());
    // Button 1, the right button, ends the grip while the left button is still held.
    this->MouseButton(nInputEvent::ButtonDown, 1);
    this->Frame();
    EXPECT_FALSE(this->Gripper()->IsGripping());
    EXPECT_EQ(nullptr, this->Gripper()->GetDummyBodyId());
}

TEST_F(GripperTest, ABodyTooHeavyToHoldDropsOut)
{
    Ptr<Game::Entity> body = this->Body("heavy", vector3(0, 0, 0));
    this->Frame();
    this->Click(false);
    ASSERT_TRUE(this->Gripper()->IsGripping());
    // a block of 7800 dragged aside needs far more than the joint may pull
    this->MouseMove(0.9f, 0.5f);
    // At most five 0.1-second frames; the loop stops early once the grip breaks.
    for (int i = 0; i < 5 && this->Gripper()->IsGripping(); i++)
    {
        this->Frame(0.1);
    }
    EXPECT_FALSE(this->Gripper()->IsGripping());
    EXPECT_EQ(nullptr, this->Gripper()->GetDummyBodyId());
}

TEST_F(GripperTest, AfterTheGrabbedBodyVanishedTheNextGrabStartsClean)
{
    Ptr<Game::Entity> first = this->Body("light", vector3(0, 0, 0));
    this->Frame();
    this->Click(false);
    ASSERT_TRUE(this->Gripper()->IsGripping());
    // Removing the grabbed entity ends the grip in the next frame and clears the contact.
    this->entityManager->RemoveEntity(first);
    this->Frame();
    EXPECT_FALSE(this->Gripper()->IsGripping());
    EXPECT_EQ(nullptr, this->Gripper()->GetContact().GetEntity());
    // the dummy and the joints are left until the next grab or release
    EXPECT_NE(nullptr, this->Gripper()->GetDummyBodyId());
    // Only releasing the held button removes the leftover dummy.
    this->MouseButton(nInputEvent::ButtonUp, 0);
    this->Frame();
    EXPECT_EQ(nullptr, this->Gripper()->GetDummyBodyId());

    Ptr<Game::Entity> second = this->Body("light", vector3(0, 0, 0));
    this->Frame();
    this->Click(false);
    ASSERT_TRUE(this->Gripper()->IsGripping());
    this->entityManager->RemoveEntity(second);
    this->Frame();
    // The third body takes the second one's place while the left button is still down from the
    // earlier grab.
    Ptr<Game::Entity> third = this->Body("light", vector3(0, 0, 0));
    this->Frame();
    // the button still held from the grab: up and down again
    this->MouseButton(nInputEvent::ButtonUp, 0);
    this->MouseButton(nInputEvent::ButtonDown, 0);
    this->Frame();
    EXPECT_FALSE(this->Gripper()->IsGripping()) << "the up of the same frame wins";
    // A fresh click grabs the third body, ties a new dummy with two joints, and the contact's
    // entity carries the third game entity's id as its user data.
    this->Click(false);
    ASSERT_TRUE(this->Gripper()->IsGripping());
    EXPECT_EQ(2, dBodyGetNumJoints(this->Gripper()->GetDummyBodyId()));
    EXPECT_EQ(third->GetUniqueId(), this->Gripper()->GetContact().GetEntity()->GetUserData());
}

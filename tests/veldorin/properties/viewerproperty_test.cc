//------------------------------------------------------------------------------
//  The viewer cameras (the mouse's orbit control over the level camera,
//  the projection they set, an animation path taking over) and the
//  point-and-click input property (walk, stop, orbit and zoom orders to its
//  own entity).
//------------------------------------------------------------------------------
#include "veldorin/properties/viewertest.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "graphics/cameraentity.h"
#include "mathlib/nmath.h"
#include "msg/cameradistance.h"
#include "msg/cameraorbit.h"
#include "msg/movegoto.h"
#include "msg/movestop.h"
#include "msg/updatetransform.h"
#include "properties/pointnclickinputproperty.h"
#include "properties/videocameraproperty.h"
#include "properties/videocameraproperty2.h"
#include "support/vectornear.h"

#include <string>
#include <vector>

using propertytest::At;
using vectornear::Near;

namespace
{
/// notes the movement and camera orders its entity gets
class OrderRecorder : public Game::Property
{
    // Declares the class for the factory, paired with VL_IMPLEMENT_CLASS after the namespace.
    VL_DECLARE_CLASS(OrderRecorder)
public:
    bool Accepts(Message::Msg* msg) override
    {
        // Only these four messages reach HandleMessage. Any other message sent to the entity is
        // ignored.
        return msg->CheckId(Message::MoveGoto::Id) || msg->CheckId(Message::MoveStop::Id) ||
               msg->CheckId(Message::CameraOrbit::Id) || msg->CheckId(Message::CameraDistance::Id);
    }
    void HandleMessage(Message::Msg* msg) override
    {
        char text[96];
        // Each order becomes one line of text. %g drops trailing zeros, so a position of 4, 0, 5
        // reads "goto 4,0,5".
        if (msg->CheckId(Message::MoveGoto::Id))
        {
            const vector3& p = static_cast<Message::MoveGoto*>(msg)->position;
            snprintf(text, sizeof(text), "goto %g,%g,%g", p.x, p.y, p.z);
        }
        else if (msg->CheckId(Message::MoveStop::Id))
        {
            snprintf(text, sizeof(text), "stop");
        }
        else if (msg->CheckId(Message::CameraOrbit::Id))
        {
            Message::CameraOrbit* orbit = static_cast<Message::CameraOrbit*>(msg);
            snprintf(text, sizeof(text), "orbit %g,%g", orbit->horizontalRotation, orbit->verticalRotation);
        }
        else
        {
            // Only CameraDistance is left among the accepted messages, so the cast is unchecked.
            snprintf(text, sizeof(text), "distance %g",
                     static_cast<Message::CameraDistance*>(msg)->relativeDistanceChange);
        }
        this->orders.push_back(text);
    }
    /// the orders since the last call, blank-separated
    std::string Take()
    {
        std::string text;
        for (const std::string& o : this->orders)
        {
            // The first order goes in without a leading blank, and each later one follows a single
            // blank.
            text += (text.empty() ? "" : " ") + o;
        }
        this->orders.clear();
        return text;
    }
    // Orders pile up here until Take empties the list.
    std::vector<std::string> orders;
};

// Fixture for the viewer cameras and the point-and-click input. Viewer builds a camera entity that
// holds both foci.
class ViewerPropertyTest : public ViewerTest
{
protected:
    /// an entity with the properties and an input property, holding both
    /// foci after one frame
    Ptr<Game::Entity> Viewer(const char* cameraProperty, const matrix44& transform)
    {
        Ptr<Game::Entity> entity = this->MakeEntity({cameraProperty, "InputProperty"});
        entity->SetMatrix44(Attr::Transform, transform);
        // The entity is attached before it gets the focus. The frame afterwards lets the focus
        // take effect before Viewer returns.
        this->entityManager->AttachEntity(entity);
        this->focusManager->SetFocusEntity(entity);
        this->Frame();
        return entity;
    }

};
}
VL_IMPLEMENT_CLASS(OrderRecorder, Game::Property)

TEST_F(ViewerPropertyTest, AVideoCameraLooksFromItsEntityAtTheCentreOfInterest)
{
    Ptr<Game::Entity> entity = this->Viewer("VideoCameraProperty", At(vector3(0, 0, 10)));
    EXPECT_EQ(vector3(0, 0, 0), entity->GetVector3(Attr::VideoCameraCenterOfInterest));
    EXPECT_EQ(vector3(0, 1, 0), entity->GetVector3(Attr::VideoCameraDefaultUpVec));
    const matrix44& m = this->Camera()->GetTransform();
    EXPECT_TRUE(Near(vector3(0, 0, 10), m.Translation()));
    // The camera's z axis points from the centre to the camera, so it looks along -z at the
    // origin.
    EXPECT_TRUE(Near(vector3(0, 0, 1), m.ZAxis()));
    nCamera2& projection = this->Camera()->GetCamera();
    EXPECT_EQ(nCamera2::Perspective, projection.GetType());
    EXPECT_FLOAT_EQ(n_deg2rad(60.0f), projection.GetAngleOfView());
    // 1.3333334 is 4/3 as a float.
    EXPECT_FLOAT_EQ(1.3333334f, projection.GetAspectRatio());
    EXPECT_FLOAT_EQ(0.1f, projection.GetNearPlane());
    EXPECT_FLOAT_EQ(10000.0f, projection.GetFarPlane());

    // the orbit button with a slider turns the camera about the centre
    this->Key(nInputEvent::KeyDown, "a");
    this->Key(nInputEvent::KeyDown, "left");
    this->Frame();
    const vector3 turned = this->Camera()->GetTransform().Translation();
    EXPECT_GT((turned - vector3(0, 0, 10)).Len(), 0.01f);
    // An orbit moves the camera but keeps its distance to the centre: more than 0.01 away from its
    // start, still 10 from the origin.
    EXPECT_NEAR(10.0f, turned.Len(), 1e-3f);
    this->Key(nInputEvent::KeyUp, "a");
    this->Key(nInputEvent::KeyUp, "left");
    this->Frame();

    // without the input focus it does not listen
    this->focusManager->SetInputFocusEntity(0);
    // One frame lets the changed input focus take effect before the key is pressed.
    this->Frame();
    this->Key(nInputEvent::KeyDown, "home");
    this->Frame();
    EXPECT_TRUE(Near(turned, this->Camera()->GetTransform().Translation()));
    this->Key(nInputEvent::KeyUp, "home");

    // with it, the reset key goes back to the start
    this->focusManager->SetInputFocusEntity(entity);
    this->Frame();
    this->Key(nInputEvent::KeyDown, "home");
    this->Frame();
    // Given the input focus again, the reset key brings the camera back to its start (0, 0, 10).
    EXPECT_TRUE(Near(vector3(0, 0, 10), this->Camera()->GetTransform().Translation()));
}

TEST_F(ViewerPropertyTest, AnAnimationPathMovesTheViewerCameraInsteadOfTheMouse)
{
    for (const char* name : {"VideoCameraProperty", "VideoCameraProperty2"})
    {
        Ptr<Game::Entity> entity = this->Viewer(name, At(vector3(0, 0, 10)));
        // Setting the path after attach is enough to make the camera follow UpdateTransform
        // instead of the mouse.
        entity->SetString(Attr::AnimPath, "anims:path.oanim2");
        Ptr<Message::UpdateTransform> update = Message::UpdateTransform::Create();
        update->transform = At(vector3(5, 6, 7));
        entity->SendSync(update);
        this->Key(nInputEvent::KeyDown, "a");
        this->Key(nInputEvent::KeyDown, "left");
        // ctrl is held too, so VideoCameraProperty2 would also read the mouse if the path did not
        // take over.
        this->Key(nInputEvent::KeyDown, "ctrl");
        this->Frame();
        EXPECT_EQ(vector3(5, 6, 7), this->Camera()->GetTransform().Translation()) << name;
        this->Key(nInputEvent::KeyUp, "a");
        this->Key(nInputEvent::KeyUp, "left");
        this->Key(nInputEvent::KeyUp, "ctrl");
        this->Frame();
        // The entity is removed so the next Viewer's entity takes the focus alone.
        this->entityManager->RemoveEntity(entity);
    }
}

TEST_F(ViewerPropertyTest, TheSecondViewerCameraTakesItsProjectionFromItsEntity)
{
    matrix44 transform;
    transform.RotateY(N_PI / 2.0f);
    transform.SetTranslation(vector3(1, 2, 3));
    Ptr<Game::Entity> entity = this->MakeEntity({"VideoCameraProperty2", "InputProperty"});
    // The defaults from attaching the property: aspect 1.33, near 0.1, far 1000 and no projection
    // matrix.
    EXPECT_FLOAT_EQ(1.33f, entity->GetFloat(Attr::FilmAspectRatio));
    EXPECT_FLOAT_EQ(0.1f, entity->GetFloat(Attr::NearClipPlane));
    EXPECT_FLOAT_EQ(1000.0f, entity->GetFloat(Attr::FarClipPlane));
    EXPECT_FALSE(entity->HasAttr(Attr::ProjectionMatrix));
    entity->SetMatrix44(Attr::Transform, transform);
    // Set before attach, this near plane of 0.5 is the one the projection must show.
    entity->SetFloat(Attr::NearClipPlane, 0.5f);
    this->entityManager->AttachEntity(entity);
    // placed at once, looking along the transform's -z
    EXPECT_TRUE(Near(vector3(1, 2, 3), this->Camera()->GetTransform().Translation()));
    this->focusManager->SetFocusEntity(entity);
    this->Frame();
    EXPECT_TRUE(Near(vector3(1, 2, 3), this->Camera()->GetTransform().Translation()));
    EXPECT_TRUE(Near(transform.ZAxis(), this->Camera()->GetTransform().ZAxis()));
    // without a matrix of its own: the attributes' perspective
    nCamera2& projection = this->Camera()->GetCamera();
    EXPECT_EQ(nCamera2::Perspective, projection.GetType());
    EXPECT_FLOAT_EQ(1.33f, projection.GetAspectRatio());
    EXPECT_FLOAT_EQ(0.5f, projection.GetNearPlane());
    EXPECT_FLOAT_EQ(1000.0f, projection.GetFarPlane());
    // A shadow offset is set along with the perspective.
    EXPECT_FLOAT_EQ(0.00007f, projection.GetShadowOffset());

    // with one: the matrix as given
    matrix44 matrix;
    matrix.PerspFovRh(1.0f, 2.0f, 1.0f, 50.0f);
    entity->SetMatrix44(Attr::ProjectionMatrix, matrix);
    // The camera focus is set again and a frame run before the projection is read.
    this->focusManager->SetCameraFocusEntity(entity);
    this->Frame();
    nCamera2& given = this->Camera()->GetCamera();
    EXPECT_EQ(nCamera2::ProjectionMatrix, given.GetType());
    EXPECT_FLOAT_EQ(matrix.m[0][0], given.GetProjection().m[0][0]);
    // Two entries spot-check that the matrix was used as given.
    EXPECT_FLOAT_EQ(matrix.m[3][2], given.GetProjection().m[3][2]);
}

TEST_F(ViewerPropertyTest, TheSecondViewerCameraReadsTheMouseOnlyWithTheControlKeyAndDriftsOnWithoutIt)
{
    Ptr<Game::Entity> entity = this->Viewer("VideoCameraProperty2", At(vector3(0, 0, 10)));
    const vector3 start = this->Camera()->GetTransform().Translation();
    this->Key(nInputEvent::KeyDown, "a");
    this->Key(nInputEvent::KeyDown, "left");
    this->Frame();
    // Without ctrl, the orbit keys move nothing.
    EXPECT_TRUE(Near(start, this->Camera()->GetTransform().Translation())) << "no control key, no orbit";

    this->Key(nInputEvent::KeyDown, "ctrl");
    this->Frame();
    const vector3 first = this->Camera()->GetTransform().Translation();
    EXPECT_GT((first - start).Len(), 0.01f);
    // the key let go, the control goes on with what it read last
    this->Key(nInputEvent::KeyUp, "ctrl");
    this->Frame();
    const vector3 second = this->Camera()->GetTransform().Translation();
    // ctrl released: the camera keeps moving with the last input it read.
    EXPECT_GT((second - first).Len(), 0.01f);
    this->Key(nInputEvent::KeyUp, "a");
    this->Key(nInputEvent::KeyUp, "left");
    this->Frame();
    // Even after the orbit keys go up, one more frame still moves the camera.
    EXPECT_GT((this->Camera()->GetTransform().Translation() - second).Len(), 0.01f);
}

TEST_F(ViewerPropertyTest, ClicksBecomeWalkStopOrbitAndZoomOrders)
{
    Ptr<Game::Entity> entity = this->MakeEntity({"PointNClickInputProperty"});
    Ptr<OrderRecorder> recorder = OrderRecorder::Create();
    // The recorder is added after the input property. It sees the orders the input property sends
    // to its own entity.
    entity->AttachProperty(recorder);
    this->entityManager->AttachEntity(entity);
    this->focusManager->SetInputFocusEntity(entity);
    this->Frame();
    Properties::PointNClickInputProperty* prop = Find<Properties::PointNClickInputProperty>(entity);

    // a click on empty space sends nothing
    this->MouseButton(nInputEvent::ButtonDown, 0);
    this->Frame();
    // The orders are not handled when sent. They reach the recorder's list only after
    // HandlePendingMessages.
    recorder->HandlePendingMessages();
    EXPECT_EQ("", recorder->Take());
    // A click on empty space sets no walk time either.
    EXPECT_EQ(0.0, prop->GetMoveGotoTime());
    this->MouseButton(nInputEvent::ButtonUp, 0);
    this->Frame();

    // held on the ground for a second: a walk at the press, then one about
    // every 0.25 s
    this->envQuery->hit = true;
    this->envQuery->point = vector3(4, 0, 5);
    this->MouseButton(nInputEvent::ButtonDown, 0);
    int walks = 0;
    for (int i = 0; i < 50; i++)
    {
        this->Frame(0.02);
        recorder->HandlePendingMessages();
        const std::string orders = recorder->Take();
        if (!orders.empty())
        {
            EXPECT_EQ("goto 4,0,5", orders);
            walks++;
        }
    }
    // Fifty frames of 0.02 s make one second. Four walks are one at the press plus three repeats
    // about 0.25 s apart.
    EXPECT_EQ(4, walks);
    this->MouseButton(nInputEvent::ButtonUp, 0);
    this->Frame();
    recorder->HandlePendingMessages();
    // The release frame's orders are drained so they do not show up in the next check.
    recorder->Take();

    this->MouseButton(nInputEvent::ButtonDown, 1);
    this->WheelNotch("mouseWheelUp");
    this->Frame();
    this->MouseButton(nInputEvent::ButtonUp, 1);
    this->WheelNotch("mouseWheelDown");
    this->Frame();
    recorder->HandlePendingMessages();
    // Pressing button 1 sends stop, wheel up sends distance -1 and wheel down sends distance 1.
    // Releasing the button sends nothing.
    EXPECT_EQ("stop distance -1 distance 1", recorder->Take());
    // the middle button held orbits by the mouse's movement
    this->MouseButton(nInputEvent::ButtonDown, 2);
    this->MouseAxis(0, 10.0f);
    this->Frame();
    recorder->HandlePendingMessages();
    // 10 units on axis 0 with the middle button held give a horizontal rotation of 2 and a
    // vertical one of 0.
    EXPECT_EQ("orbit 2,0", recorder->Take());
    this->MouseButton(nInputEvent::ButtonUp, 2);
    this->Frame();
}

//------------------------------------------------------------------------------
//  The camera properties: the focus and the field of view, the shake and
//  the listener; the chase camera's distance, orbit, placement behind its
//  entity and its collision check; the free-flying simple camera.
//------------------------------------------------------------------------------
#include "veldorin/properties/viewertest.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "audio/server.h"
#include "game/inputtimesource.h"
#include "graphics/cameraentity.h"
#include "mathlib/nmath.h"
#include "msg/cameradistance.h"
#include "msg/cameraorbit.h"
#include "msg/camerareset.h"
#include "msg/movedirection.h"
#include "msg/playshakeeffect.h"
#include "physics/boxshape.h"
#include "physics/materialtable.h"
#include "properties/cameraproperty.h"
#include "properties/chasecameraproperty.h"
#include "properties/simplecameraproperty.h"
#include "support/vectornear.h"

using propertytest::At;
using vectornear::Near;

namespace
{
// Helpers on the viewer fixture; Focused needs one frame because the focus manager moves the
// camera focus during its frame, not on attach.
class CameraTest : public ViewerTest
{
protected:
    /// an entity with the camera property of that name at the transform,
    /// attached, holding the camera focus after one frame
    Ptr<Game::Entity> Focused(const char* propertyName, const matrix44& transform = matrix44())
    {
        Ptr<Game::Entity> entity = this->MakeEntity({propertyName});
        entity->SetMatrix44(Attr::Transform, transform);
        this->entityManager->AttachEntity(entity);
        this->Frame();
        EXPECT_EQ(entity.get(), this->focusManager->GetCameraFocusEntity());
        return entity;
    }

    static Properties::ChaseCameraProperty* Chase(Game::Entity* entity)
    {
        return Find<Properties::ChaseCameraProperty>(entity);
    }

    // The change counts in steps of the CameraDistanceStep attribute: with the default step, 1
    // adds 1, and with a step of 0.25, 2 adds 0.5.
    static void SendDistance(Game::Entity* entity, float value)
    {
        Ptr<Message::CameraDistance> msg = Message::CameraDistance::Create();
        msg->relativeDistanceChange = value;
        entity->SendSync(msg);
    }

    // The angles are scaled by the input frame time and the camera's angular velocity, as the
    // orbit test works out.
    static void SendOrbit(Game::Entity* entity, float horizontal, float vertical)
    {
        Ptr<Message::CameraOrbit> msg = Message::CameraOrbit::Create();
        msg->horizontalRotation = horizontal;
        msg->verticalRotation = vertical;
        entity->SendSync(msg);
    }
};
}

TEST_F(CameraTest, TheFocusedCameraTakesItsFieldOfViewAndMovesTheListener)
{
    Ptr<Game::Entity> first = this->MakeEntity({"CameraProperty"});
    // A new camera property entity asks for the focus by default, with a 60 degree field of view.
    EXPECT_TRUE(first->GetBool(Attr::CameraFocus));
    EXPECT_FLOAT_EQ(60.0f, first->GetFloat(Attr::FieldOfView));
    first->SetFloat(Attr::FieldOfView, 90.0f);
    this->entityManager->AttachEntity(first);
    // Attaching alone doesn't move the manager's focus.
    EXPECT_EQ(nullptr, this->focusManager->GetCameraFocusEntity()) << "the focus moves in the manager's frame";
    this->Frame();
    EXPECT_EQ(first.get(), this->focusManager->GetCameraFocusEntity());
    // The camera's angle of view is the attribute converted to radians.
    EXPECT_FLOAT_EQ(n_deg2rad(90.0f), this->Camera()->GetCamera().GetAngleOfView());

    // no shake near it: the camera stays, the listener goes with it
    this->Camera()->SetTransform(At(vector3(3, 4, 5)));
    this->Frame();
    // With no shake near it the camera stays where it was put, and the audio listener copies its
    // transform.
    EXPECT_EQ(vector3(3, 4, 5), this->Camera()->GetTransform().Translation());
    EXPECT_EQ(vector3(3, 4, 5), Audio::Server::Instance()->GetListener()->GetTransform().Translation());

    // a second camera entity takes the focus from the first
    Ptr<Game::Entity> second = this->MakeEntity({"CameraProperty"});
    this->entityManager->AttachEntity(second);
    // The second entity's attach clears the first entity's focus flag at once; the manager
    // switches entities on the next frame.
    EXPECT_FALSE(first->GetBool(Attr::CameraFocus));
    this->Frame();
    EXPECT_EQ(second.get(), this->focusManager->GetCameraFocusEntity());
    EXPECT_FLOAT_EQ(n_deg2rad(60.0f), this->Camera()->GetCamera().GetAngleOfView());
    this->entityManager->RemoveEntity(second);
    // Removing the focused entity clears the focus at once, without a frame.
    EXPECT_EQ(nullptr, this->focusManager->GetCameraFocusEntity());
}

TEST_F(CameraTest, AShakeNearTheFocusedCameraShakesItWithinTheCamerasIntensities)
{
    Ptr<Game::Entity> entity = this->Focused("CameraProperty");
    this->Camera()->SetTransform(At(vector3(0, 0, 0)));
    Ptr<Message::PlayShakeEffect> shake = Message::PlayShakeEffect::Create();
    shake->transform = At(vector3(0, 0, 0));
    shake->range = 10.0f;
    shake->duration = 5.0f;
    shake->intensity = 1.0f;
    // Broadcast asynchronously, so the shake arrives during the frames below.
    Message::Server::Instance()->BroadcastAsync(shake);
    bool moved = false;
    for (int i = 0; i < 10; i++)
    {
        // The camera is put back at the origin before each frame, so each frame's shake offset is
        // measured alone and does not add up.
        this->Camera()->SetTransform(At(vector3(0, 0, 0)));
        this->Frame();
        const vector3 p = this->Camera()->GetTransform().Translation();
        moved = moved || (p.Len() > 0.0f);
        EXPECT_LE(std::fabs(p.x), 0.5f);
        EXPECT_LE(std::fabs(p.y), 0.5f);
        EXPECT_LE(std::fabs(p.z), 0.25f);
    }
    // At least one of the ten frames must have moved the camera.
    EXPECT_TRUE(moved);
}

TEST_F(CameraTest, ChaseDistanceStepsBetweenItsLimits)
{
    Ptr<Game::Entity> entity = this->Focused("ChaseCameraProperty");
    EXPECT_FLOAT_EQ(3.5f, Chase(entity)->GetCameraDistance());
    const struct
    {
        float value;
        float expected;
    } steps[] = {{1.0f, 4.5f}, {4.0f, 8.5f}, {4.0f, 10.0f}, {1.0f, 10.0f}, {-20.0f, 1.5f}, {-1.0f, 1.5f}, {0.5f, 2.0f}};
    for (const auto& step : steps)
    {
        SendDistance(entity, step.value);
        EXPECT_FLOAT_EQ(step.expected, Chase(entity)->GetCameraDistance()) << "after " << step.value;
    }
    // the step size counts
    entity->SetFloat(Attr::CameraDistanceStep, 0.25f);
    SendDistance(entity, 2.0f);
    EXPECT_FLOAT_EQ(2.5f, Chase(entity)->GetCameraDistance());

    // a reset, and a new activation, go back to the attribute's distance
    Ptr<Message::CameraReset> reset = Message::CameraReset::Create();
    entity->SendSync(reset);
    EXPECT_FLOAT_EQ(3.5f, Chase(entity)->GetCameraDistance());
    SendDistance(entity, 1.0f);
    Properties::ChaseCameraProperty* chase = Chase(entity);
    // Turning the property off and on resets the distance from 4.5 back to 3.5.
    chase->OnDeactivate();
    chase->OnActivate();
    EXPECT_FLOAT_EQ(3.5f, chase->GetCameraDistance());
}

TEST_F(CameraTest, ChaseOrbitClampsItsTiltAndStandsStillWhileInputTimeIsPaused)
{
    matrix44 facingX;
    // A quarter turn about y gives the entity a heading of π/2, which becomes the starting rho.
    facingX.RotateY(N_PI / 2.0f);
    Ptr<Game::Entity> entity = this->Focused("ChaseCameraProperty", facingX);
    Properties::ChaseCameraProperty* chase = Chase(entity);
    EXPECT_NEAR(N_PI / 2.0f, chase->GetCameraAngles().rho, 1e-5f) << "the entity's heading";
    EXPECT_FLOAT_EQ(n_deg2rad(-20.0f), chase->GetCameraAngles().theta);

    // frame time 0.02, angular velocity 6
    Game::InputTimeSource::Instance()->UpdateTime(0.02);
    // 1 × frame time 0.02 × angular velocity 6 adds 0.12 rad to rho and to theta.
    SendOrbit(entity, 1.0f, 1.0f);
    EXPECT_NEAR(N_PI / 2.0f + 0.12f, chase->GetCameraAngles().rho, 1e-5f);
    EXPECT_NEAR(n_deg2rad(-20.0f) + 0.12f, chase->GetCameraAngles().theta, 1e-5f);
    // However large the input, theta is clamped to between -30 and 30 degrees.
    SendOrbit(entity, 0.0f, 100.0f);
    EXPECT_FLOAT_EQ(n_deg2rad(30.0f), chase->GetCameraAngles().theta);
    SendOrbit(entity, 0.0f, -100.0f);
    EXPECT_FLOAT_EQ(n_deg2rad(-30.0f), chase->GetCameraAngles().theta);
    // 100 × 0.12 adds 12 rad, so rho is π/2 + 12.12, with no wrap.
    SendOrbit(entity, 100.0f, 0.0f);
    EXPECT_NEAR(N_PI / 2.0f + 12.12f, chase->GetCameraAngles().rho, 1e-4f) << "rho is never clamped";

    // While input time is paused the orbit leaves both angles unchanged; Continue restores the
    // shared source for the tests after this one.
    Game::InputTimeSource::Instance()->Pause();
    SendOrbit(entity, 5.0f, 5.0f);
    EXPECT_NEAR(N_PI / 2.0f + 12.12f, chase->GetCameraAngles().rho, 1e-4f);
    EXPECT_FLOAT_EQ(n_deg2rad(-30.0f), chase->GetCameraAngles().theta);
    Game::InputTimeSource::Instance()->Continue();
}

TEST_F(CameraTest, ChaseCameraSettlesBehindASteadyEntity)
{
    Ptr<Game::Entity> entity = this->Focused("ChaseCameraProperty", At(vector3(10, 0, 10)));
    // the lag goes on from wherever earlier cameras of the process left it
    const vector3 lag = Properties::ChaseCameraProperty::GetLag();
    this->Frame();
    // the offset (0, 1.5, 0) looks down on the entity from 5 d behind and
    // 1.5 d above; the lag adds -0.2 d along z + lag
    const float d = 3.5f;
    // With d = 3.5, y is 1.5 × 3.5 = 5.25 and z is 10 + 17.5 = 27.5.
    const vector3 fixed(10.0f, 1.5f * d, 10.0f + 5.0f * d);
    // The lag term is -0.7 × ((0, 0, 1) + lag) added to the fixed position.
    EXPECT_TRUE(Near(fixed + (vector3(0, 0, 1) + lag) * (-0.2f * d), this->Camera()->GetTransform().Translation()));
    vector3 z(0.0f, -1.5f, 10.0f);
    z.Norm();
    EXPECT_TRUE(Near(z, this->Camera()->GetTransform().ZAxis()));

    // 300 frames give the lag time to settle.
    for (int i = 0; i < 300; i++)
    {
        this->Frame();
    }
    // settled: the lag is -9 z, the camera 1.6 d further back
    EXPECT_TRUE(Near(vector3(0, 0, -9), Properties::ChaseCameraProperty::GetLag(), 1e-3f));
    EXPECT_TRUE(Near(fixed + vector3(0, 0, 1.6f * d), this->Camera()->GetTransform().Translation(), 1e-3f));
    EXPECT_TRUE(Near(this->Camera()->GetTransform().Translation(),
                     Audio::Server::Instance()->GetListener()->GetTransform().Translation()));

    // the loops start at the camera when the focus comes back
    this->focusManager->SetCameraFocusEntity(entity);
    this->Frame();
    const Properties::ChaseCameraProperty* chase = Chase(entity);
    EXPECT_FLOAT_EQ(-10.0f, chase->GetPositionLoop().GetGain());
    EXPECT_FLOAT_EQ(-15.0f, chase->GetLookatLoop().GetGain());
    EXPECT_FLOAT_EQ(0.0001f, chase->GetPositionLoop().GetStepSize());
    EXPECT_TRUE(Near(fixed + vector3(0, 0, 1.6f * d), chase->GetPositionLoop().GetState(), 1e-3f));
    // The look-at goal lies 10 units from the position, against the camera's z axis.
    EXPECT_TRUE(Near(chase->GetPositionLoop().GetState() - z * 10.0f, chase->GetLookatLoop().GetGoal(), 1e-3f));
}

TEST_F(CameraTest, TheCollisionCheckStopsAtTheNearestRayHitButNotAtItsOwnBody)
{
    // Provides the physics composite named box that the entity's Physics attribute refers to.
    this->WriteComposites();
    Ptr<Game::Entity> entity = this->MakeEntity({"PhysicsProperty", "ChaseCameraProperty"});
    entity->SetString(Attr::Physics, "box");
    this->entityManager->AttachEntity(entity);
    this->Frame();
    Properties::ChaseCameraProperty* chase = Chase(entity);

    // its own box sits around the look-at point: nothing in the way
    const vector3 lookAt(0, 0, 0);
    // The ray from the look-at point to (0, 0, 10) ignores the entity's own box, so the full
    // camera position comes back.
    EXPECT_TRUE(Near(vector3(0, 0, 10), chase->DoCollideCheck(lookAt, vector3(0, 0, 10))));

    // a wall whose near face is at z 4.75: the rays, a quarter unit off the
    // line, meet it 4.757 units from the look-at point
    const int wood = Physics::MaterialTable::StringToMaterialType("Wood");
    Ptr<Physics::Shape> wall =
        Physics::Server::Instance()->CreateBoxShape(At(vector3(0, 0, 5)), wood, vector3(4, 4, 0.5f));
    this->physicsLevel->AttachShape(wall);
    // sqrt(0.0625 + 22.5625) = sqrt(22.625), about 4.757.
    const float expected = std::sqrt(0.25f * 0.25f + 4.75f * 4.75f);
    EXPECT_TRUE(Near(vector3(0, 0, expected), chase->DoCollideCheck(lookAt, vector3(0, 0, 10)), 1e-3f));
    // and beyond the camera it is no obstacle
    EXPECT_TRUE(Near(vector3(0, 0, 3), chase->DoCollideCheck(lookAt, vector3(0, 0, 3))));

    float distance = 0.0f;
    // At x 20 the rays miss the wall, so the call reports no hit and sets the distance to the full
    // length of 10.
    EXPECT_FALSE(Properties::ChaseCameraProperty::FindClosestCameraCollision(
        vector3(20, 0, 0), vector3(20, 0, 10), vector3(0, 1, 0), matrix44(), 0.25f, Physics::FilterSet(), distance));
    EXPECT_FLOAT_EQ(10.0f, distance);
    // The wall comes off the level, so no test after this one finds it.
    this->physicsLevel->RemoveShape(wall);
}

TEST_F(CameraTest, ASimpleCameraMovesOnceForEachMessageOfTheFrame)
{
    Ptr<Game::Entity> entity = this->Focused("SimpleCameraProperty");
    this->Camera()->SetTransform(At(vector3(1, 2, 3)));
    // Two moves are sent before a single frame.
    for (int i = 0; i < 2; i++)
    {
        Ptr<Message::MoveDirection> move = Message::MoveDirection::Create();
        move->direction = vector3(0, 0, 1);
        entity->SendSync(move);
    }
    this->Frame();
    // The two moves together take z from 3 to 43, and the listener follows the camera.
    EXPECT_TRUE(Near(vector3(1, 2, 43), this->Camera()->GetTransform().Translation()));
    EXPECT_TRUE(Near(vector3(1, 2, 43), Audio::Server::Instance()->GetListener()->GetTransform().Translation()));
    this->Frame();
    // Both moves were used up in the frame before, so a frame without new messages leaves the
    // camera where it was.
    EXPECT_TRUE(Near(vector3(1, 2, 43), this->Camera()->GetTransform().Translation())) << "the moves were used up";

    // a turn keeps the camera level and in place
    Ptr<Message::CameraOrbit> orbit = Message::CameraOrbit::Create();
    orbit->horizontalRotation = 10.0f;
    entity->SendSync(orbit);
    this->Frame();
    const matrix44& m = this->Camera()->GetTransform();
    EXPECT_TRUE(Near(vector3(1, 2, 43), m.Translation()));
    EXPECT_NEAR(0.0f, m.XAxis().y, 1e-5f);
    // The x axis stays horizontal and, up to sign, matches a turn of 1.5 rad about y.
    EXPECT_NEAR(std::fabs(std::cos(1.5f)), std::fabs(m.XAxis().x), 1e-4f);

    // without the focus it takes nothing
    this->focusManager->SetCameraFocusEntity(0);
    Ptr<Message::MoveDirection> move = Message::MoveDirection::Create();
    EXPECT_FALSE(Find<Properties::SimpleCameraProperty>(entity)->Accepts(move));
}

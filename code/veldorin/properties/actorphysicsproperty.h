#ifndef PROPERTIES_ACTORPHYSICSPROPERTY_H
#define PROPERTIES_ACTORPHYSICSPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::ActorPhysicsProperty
//
//  Moves a walking character through a Physics::CharEntity, steered by the
//  movement messages: walk in a direction, turn, rotate, stop, change the
//  speed, walk a path to a point (through the navigation map, or straight
//  without one) and follow another entity, renewing the path to it at most
//  once a second.
//
//  After each physics step the body's position and heading feed two
//  feedback loops and the smoothed result becomes the entity's transform,
//  so the visible character glides where the body jitters.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "physics/charentity.h"
#include "properties/abstractphysicsproperty.h"
#include "properties/movegoal.h"
#include "util/anglefeedbackloop.h"
#include "util/feedbackloop.h"

namespace Message
{
class MoveDirection;
class MoveRotate;
class MoveTurn;
class SetTransform;
}

namespace Properties
{
class ActorPhysicsProperty : public AbstractPhysicsProperty
{
    VL_DECLARE_FACTORY(ActorPhysicsProperty)
public:
    ActorPhysicsProperty();
    virtual ~ActorPhysicsProperty();

    /// the movement messages and the transformable property's
    bool Accepts(Message::Msg* msg) override;
    /// movement only while enabled; otherwise the transformable property's
    void HandleMessage(Message::Msg* msg) override;
    /// the transform, a zero velocity, speed factor 1, full speed 2.5,
    /// neither moving nor following
    void SetupDefaultAttributes() override;
    /// the pending messages, then the path and the followed entity
    void OnMoveBefore() override;
    /// the body's transform through the loops into the entity
    void OnMoveAfter() override;
    /// a small box on every point of the path
    void OnRenderDebug() override;
    /// the character body; asking while there is none is fatal
    Physics::Entity* GetPhysicsEntity() const override;
    /// a new body at the entity's transform, in the current physics level
    void EnablePhysics() override;
    /// stops and lets the body go
    void DisablePhysics() override;

    /// no velocity, no path, neither moving nor following
    void Stop();
    /// a Message::MoveStop to the own entity, so every property hears it
    void SendStop();

    /// the path being walked, null when none
    Navigation::Path3D* GetGotoPath() const { return this->goal.GetPath(); }
    /// the path point being approached
    int GetPathIndex() const { return this->goal.GetPathIndex(); }

    /// the heading of a direction: its turn about y away from +z, in [0, 2pi)
    static float Heading(const vector3& v);

private:
    void HandleMoveDirection(Message::MoveDirection* msg);
    void HandleMoveTurn(Message::MoveTurn* msg);
    void HandleMoveRotate(Message::MoveRotate* msg);
    void HandleSetTransform(Message::SetTransform* msg);
    /// the direction turned by the current camera when asked, flattened
    /// and normalised
    static vector3 Horizontal(const vector3& direction, bool cameraRelative);
    static double GameTime();

    Ptr<Physics::CharEntity> charPhysicsEntity;
    FeedbackLoop positionLoop;
    AngleFeedbackLoop headingLoop;
    MoveGoal goal;
    float headingGain;
    float positionGain;
};
}
#endif

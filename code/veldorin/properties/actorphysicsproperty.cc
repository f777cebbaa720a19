//------------------------------------------------------------------------------
//  properties/actorphysicsproperty.cc
//------------------------------------------------------------------------------
#include "properties/actorphysicsproperty.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "game/gametimesource.h"
#include "graphics/cameraentity.h"
#include "graphics/level.h"
#include "graphics/server.h"
#include "mathlib/polar.h"
#include "msg/movedirection.h"
#include "msg/movefollow.h"
#include "msg/movegoto.h"
#include "msg/moverotate.h"
#include "msg/movesetvelocity.h"
#include "msg/movestop.h"
#include "msg/moveturn.h"
#include "msg/settransform.h"
#include "msg/updatetransform.h"
#include "physics/level.h"
#include "physics/server.h"

VL_IMPLEMENT_FACTORY(Properties::ActorPhysicsProperty, Properties::AbstractPhysicsProperty)

namespace Properties
{
namespace
{
// This step size is handed to both smoothing loops each time they are reset.
const float LoopStep = 0.001f;
}

//------------------------------------------------------------------------------
ActorPhysicsProperty::ActorPhysicsProperty() :
    goal(MoveGoal::Ground),
    headingGain(-6.0f),
    positionGain(-25.0f)
{
}

//------------------------------------------------------------------------------
ActorPhysicsProperty::~ActorPhysicsProperty()
{
}

//------------------------------------------------------------------------------
bool ActorPhysicsProperty::Accepts(Message::Msg* msg)
{
    n_assert2(msg, "a message to accept");
    // MoveGoal decides which messages are move messages; everything else is left to the base.
    return MoveGoal::IsMoveMessage(msg) || AbstractPhysicsProperty::Accepts(msg);
}

//------------------------------------------------------------------------------
void ActorPhysicsProperty::HandleMessage(Message::Msg* msg)
{
    n_assert(msg);
    // While disabled, every message, move messages included, goes to TransformableProperty, so
    // movement requests are dropped.
    if (!this->IsEnabled())
    {
        // no body to steer: only the transform follows
        TransformableProperty::HandleMessage(msg);
    }
    else if (msg->CheckId(Message::MoveDirection::Id))
    {
        this->HandleMoveDirection(static_cast<Message::MoveDirection*>(msg));
    }
    else if (msg->CheckId(Message::MoveFollow::Id))
    {
        Message::MoveFollow* follow = static_cast<Message::MoveFollow*>(msg);
        // The goal only records the target here; OnMoveBefore continues the follow each frame
        // while Attr::Following is set.
        this->goal.Follow(this->GetEntity(), follow->targetEntityId, follow->distance);
    }
    else if (msg->CheckId(Message::MoveGoto::Id))
    {
        Message::MoveGoto* moveGoto = static_cast<Message::MoveGoto*>(msg);
        // The path is advanced in OnMoveBefore for as long as the goal has one.
        this->goal.Goto(this->GetEntity(), moveGoto->position, moveGoto->distance);
    }
    else if (msg->CheckId(Message::MoveStop::Id))
    {
        this->Stop();
    }
    else if (msg->CheckId(Message::SetTransform::Id))
    {
        this->HandleSetTransform(static_cast<Message::SetTransform*>(msg));
    }
    else if (msg->CheckId(Message::MoveTurn::Id))
    {
        this->HandleMoveTurn(static_cast<Message::MoveTurn*>(msg));
    }
    else if (msg->CheckId(Message::MoveRotate::Id))
    {
        this->HandleMoveRotate(static_cast<Message::MoveRotate*>(msg));
    }
    else if (msg->CheckId(Message::MoveSetVelocity::Id))
    {
        // Only the attribute changes; the new speed applies from the next MoveDirection, which
        // multiplies it in. For example, 0.5 times a MaxVelocity of 3 gives a speed of 1.5.
        this->GetEntity()->SetFloat(Attr::RelVelocity, static_cast<Message::MoveSetVelocity*>(msg)->relVelocity);
    }
    else
    {
        TransformableProperty::HandleMessage(msg);
    }
}

//------------------------------------------------------------------------------
void ActorPhysicsProperty::SetupDefaultAttributes()
{
    AbstractPhysicsProperty::SetupDefaultAttributes();
    // MoveGoal adds the attributes it reads and writes, such as those behind following.
    MoveGoal::SetupDefaultAttributes(this->GetEntity());
}

//------------------------------------------------------------------------------
Physics::Entity* ActorPhysicsProperty::GetPhysicsEntity() const
{
    // This is null while physics is disabled, because DisablePhysics drops the entity.
    return this->charPhysicsEntity;
}

//------------------------------------------------------------------------------
void ActorPhysicsProperty::EnablePhysics()
{
    n_assert(!this->IsEnabled());
    Game::Entity* entity = this->GetEntity();
    // A new physics entity is created on every enable.
    this->charPhysicsEntity = Physics::CharEntity::Create();
    // ray and contact queries lead back to the game entity through it
    this->charPhysicsEntity->SetUserData(entity->GetUniqueId());
    if (entity->HasAttr(Attr::Physics))
    {
        // Without Attr::Physics, no composite name is set.
        this->charPhysicsEntity->SetCompositeName(entity->GetString(Attr::Physics));
    }
    const matrix44& transform = entity->GetMatrix44(Attr::Transform);
    this->charPhysicsEntity->SetTransform(transform);
    Physics::Level* physicsLevel = Physics::Server::Instance()->GetLevel();
    n_assert(physicsLevel);
    physicsLevel->AttachEntity(this->charPhysicsEntity);
    // Stop needs charPhysicsEntity, so it must come after the entity is created; it clears any
    // desired velocity and goal.
    this->Stop();

    const double now = GameTime();
    // Both loops start at the body's place and heading at the current game time, so the first
    // OnMoveAfter smooths from there and not from an old state.
    this->positionLoop.Reset(now, LoopStep, this->positionGain, transform.Translation());
    this->headingLoop.Reset(now, LoopStep, this->headingGain, Heading(transform.ZAxis()));
    AbstractPhysicsProperty::EnablePhysics();
}

//------------------------------------------------------------------------------
void ActorPhysicsProperty::DisablePhysics()
{
    n_assert(this->IsEnabled());
    // Stop runs while charPhysicsEntity is still set, because it uses it.
    this->Stop();
    Physics::Level* physicsLevel = Physics::Server::Instance()->GetLevel();
    n_assert(physicsLevel);
    // a level that went before its entities took them out already
    if (this->charPhysicsEntity->GetLevel() == physicsLevel)
    {
        physicsLevel->RemoveEntity(this->charPhysicsEntity);
    }
    this->charPhysicsEntity = 0;
    AbstractPhysicsProperty::DisablePhysics();
}

//------------------------------------------------------------------------------
void ActorPhysicsProperty::Stop()
{
    this->charPhysicsEntity->SetDesiredVelocity(vector3(0.0f, 0.0f, 0.0f));
    this->goal.Stop(this->GetEntity());
}

//------------------------------------------------------------------------------
void ActorPhysicsProperty::SendStop()
{
    MoveGoal::SendStop(this->GetEntity());
}

//------------------------------------------------------------------------------
float ActorPhysicsProperty::Heading(const vector3& v)
{
    // The heading is the angle part of the direction's polar form. It is the state of the heading
    // loop and becomes the Y rotation in OnMoveAfter.
    return polar2(v).rho;
}

//------------------------------------------------------------------------------
double ActorPhysicsProperty::GameTime()
{
    return Game::GameTimeSource::Instance()->GetTime();
}

//------------------------------------------------------------------------------
vector3 ActorPhysicsProperty::Horizontal(const vector3& direction, bool cameraRelative)
{
    vector3 d = direction;
    if (cameraRelative)
    {
        Graphics::Level* level = Graphics::Server::Instance()->GetLevel();
        Graphics::CameraEntity* camera = level ? level->GetCamera() : 0;
        n_assert(camera);
        // The direction is first turned by the camera, so with a camera-relative direction
        // "forward" means away from the camera.
        d = camera->GetTransform().TransformDirection(d);
    }
    d.y = 0.0f;
    // The vertical part is dropped before normalizing. For example, (0, 1, 1) becomes (0, 0, 1).
    d.Norm();
    return d;
}

//------------------------------------------------------------------------------
void ActorPhysicsProperty::HandleMoveDirection(Message::MoveDirection* msg)
{
    Game::Entity* entity = this->GetEntity();
    const vector3 d = Horizontal(msg->direction, msg->cameraRelative);
    // The speed is the relative velocity times the full speed; for example, 0.5 and 4 give 2 along
    // d.
    this->charPhysicsEntity->SetDesiredVelocity(d * entity->GetFloat(Attr::RelVelocity) *
                                                entity->GetFloat(Attr::MaxVelocity));
    if (msg->faceDirection)
    {
        // Without faceDirection, the actor moves along d and keeps its current look direction.
        this->charPhysicsEntity->SetDesiredLookat(d);
    }
    entity->SetBool(Attr::Moving, true);
}

//------------------------------------------------------------------------------
void ActorPhysicsProperty::HandleMoveTurn(Message::MoveTurn* msg)
{
    this->charPhysicsEntity->SetDesiredLookat(Horizontal(msg->direction, msg->cameraRelative));
}

//------------------------------------------------------------------------------
void ActorPhysicsProperty::HandleMoveRotate(Message::MoveRotate* msg)
{
    vector3 lookat = this->charPhysicsEntity->GetDesiredLookat();
    // Only angles.y is used, as a turn about the world up axis; the other components are ignored.
    lookat.Rotate(vector3(0.0f, 1.0f, 0.0f), msg->angles.y);
    this->charPhysicsEntity->SetDesiredLookat(lookat);
}

//------------------------------------------------------------------------------
void ActorPhysicsProperty::HandleSetTransform(Message::SetTransform* msg)
{
    // the body jumps; the entity's transform follows through the loops
    this->charPhysicsEntity->SetTransform(msg->transform);
    const double now = GameTime();
    this->positionLoop.Reset(now, LoopStep, this->positionGain, msg->transform.Translation());
    // The heading loop gets its time, step, gain and state for the new transform, so OnMoveAfter
    // smooths from the new place and not from the old one.
    this->headingLoop.SetTime(now);
    this->headingLoop.SetStepSize(LoopStep);
    this->headingLoop.SetGain(this->headingGain);
    this->headingLoop.SetState(Heading(msg->transform.ZAxis()));
}

//------------------------------------------------------------------------------
void ActorPhysicsProperty::OnMoveBefore()
{
    // a message may remove the entity, and with it this property
    Ptr<ActorPhysicsProperty> keepAlive(this);
    // Pending messages come first, so goals set this frame are continued in the same frame.
    this->HandlePendingMessages();
    // IsEnabled is asked again because a handled message may have disabled physics.
    if (this->IsEnabled() && this->goal.GetPath())
    {
        this->goal.ContinueGoto(this->GetEntity());
    }
    vector3 offset;
    // IsEnabled is asked again after ContinueFollow because that call works on the entity and may
    // stop it.
    if (this->IsEnabled() && this->GetEntity()->GetBool(Attr::Following) &&
        this->goal.ContinueFollow(this->GetEntity(), offset) && this->IsEnabled())
    {
        // stopped, facing the target
        this->charPhysicsEntity->SetDesiredLookat(offset);
    }
}

//------------------------------------------------------------------------------
void ActorPhysicsProperty::OnMoveAfter()
{
    // Nothing is sent while the body has not moved.
    if (!this->IsEnabled() || !this->charPhysicsEntity->HasTransformChanged())
    {
        return;
    }
    Ptr<ActorPhysicsProperty> keepAlive(this);
    // Transform and velocity are copied before SendSync, whose receivers may remove the entity.
    const matrix44 body = this->charPhysicsEntity->GetTransform();
    const vector3 velocity = this->charPhysicsEntity->GetVelocity();
    this->positionLoop.SetGoal(body.Translation());
    this->headingLoop.SetGoal(Heading(body.ZAxis()));
    const double now = GameTime();
    this->positionLoop.Update(now);
    this->headingLoop.Update(now);

    Ptr<Message::UpdateTransform> update = Message::UpdateTransform::Create();
    // Only a heading about Y and the smoothed position are sent, so the entity's transform never
    // tilts even if the body does.
    update->transform.RotateY(this->headingLoop.GetState());
    update->transform.SetTranslation(this->positionLoop.GetState());
    // ActorGraphicsProperty applies this transform to its character entity.
    this->GetEntity()->SendSync(update);
    // a receiver of the update may have removed the entity
    if (this->IsActive() && this->HasEntity())
    {
        // The velocity stored is the body's unsmoothed velocity, read before the update was sent.
        this->GetEntity()->SetVector3(Attr::VelocityVector, velocity);
    }
}

//------------------------------------------------------------------------------
void ActorPhysicsProperty::OnRenderDebug()
{
    // A path exists only while a goto is in progress.
    if (this->goal.GetPath())
    {
        this->goal.GetPath()->RenderDebug();
    }
}
}

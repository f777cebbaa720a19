//------------------------------------------------------------------------------
//  properties/movegoal.cc
//------------------------------------------------------------------------------
#include "properties/movegoal.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "game/gametimesource.h"
#include "managers/entitymanager.h"
#include "msg/movedirection.h"
#include "msg/movefollow.h"
#include "msg/movegoto.h"
#include "msg/moverotate.h"
#include "msg/movesetvelocity.h"
#include "msg/movestop.h"
#include "msg/moveturn.h"
#include "msg/settransform.h"
#include "navigation/server.h"

namespace Properties
{
namespace
{
/// a followed entity's path is asked for again at most this often
const double GotoRenewal = 1.0;

// Goto timestamps and the follow renewal check both use the game time source, so the two stay on
// the same clock.
double GameTime()
{
    return Game::GameTimeSource::Instance()->GetTime();
}
}

//------------------------------------------------------------------------------
MoveGoal::MoveGoal(Space space) :
    space(space),
    pathIndex(0),
    gotoDistance(0.2f),
    followDistance(4.0f),
    lastGotoTime(0.0)
{
}

//------------------------------------------------------------------------------
bool MoveGoal::IsMoveMessage(Message::Msg* msg)
{
    // Any one of these eight message ids counts as a movement message.
    return msg->CheckId(Message::MoveDirection::Id) || msg->CheckId(Message::MoveFollow::Id) ||
           msg->CheckId(Message::MoveGoto::Id) || msg->CheckId(Message::MoveStop::Id) ||
           msg->CheckId(Message::SetTransform::Id) || msg->CheckId(Message::MoveTurn::Id) ||
           msg->CheckId(Message::MoveSetVelocity::Id) || msg->CheckId(Message::MoveRotate::Id);
}

//------------------------------------------------------------------------------
void MoveGoal::SetupDefaultAttributes(Game::Entity* entity)
{
    // The speed factor is 1 and full speed is 2.5, with zero velocity and neither flag set.
    entity->SetVector3(Attr::VelocityVector, vector3(0.0f, 0.0f, 0.0f));
    entity->SetFloat(Attr::RelVelocity, 1.0f);
    entity->SetFloat(Attr::MaxVelocity, 2.5f);
    entity->SetBool(Attr::Following, false);
    entity->SetBool(Attr::Moving, false);
}

//------------------------------------------------------------------------------
void MoveGoal::SendStop(Game::Entity* entity)
{
    Ptr<Message::MoveStop> msg = Message::MoveStop::Create();
    // The stop is sent as a message rather than calling Stop here, so whichever property handles
    // Message::MoveStop does the stopping.
    entity->SendSync(msg);
}

//------------------------------------------------------------------------------
void MoveGoal::Stop(Game::Entity* entity)
{
    // Without a path, ContinueGoto fails its assertion, so callers must not continue a goto after
    // Stop.
    this->path = 0;
    entity->SetBool(Attr::Moving, false);
    entity->SetBool(Attr::Following, false);
    entity->SetVector3(Attr::VelocityVector, vector3(0.0f, 0.0f, 0.0f));
}

//------------------------------------------------------------------------------
vector3 MoveGoal::Offset(const vector3& from, const vector3& to) const
{
    // For example, from (0,0,0) to (3,5,4), a Ground goal gives (3,0,4) with length 5, while an
    // Air goal gives (3,5,4) with length about 7.07.
    return vector3(to.x - from.x, (Ground == this->space) ? 0.0f : (to.y - from.y), to.z - from.z);
}

//------------------------------------------------------------------------------
void MoveGoal::Goto(Game::Entity* entity, const vector3& position, float distance)
{
    const vector3 from = entity->GetMatrix44(Attr::Transform).Translation();
    // The path starts at the entity's current position. Resetting the index to 0 and stamping the
    // time restarts both the walk and the follow renewal clock.
    this->path = Navigation::Server::Instance()->MakePath(from, position);
    this->pathIndex = 0;
    this->gotoDistance = distance;
    this->lastGotoTime = GameTime();
    entity->SetBool(Attr::Moving, true);
}

//------------------------------------------------------------------------------
/**
    A target that is not alive only leaves its id behind.
*/
void MoveGoal::Follow(Game::Entity* entity, int targetEntityId, float distance)
{
    entity->SetInt(Attr::TargetEntityId, targetEntityId);
    // When the target does not exist, the follow distance and the Following flag keep their old
    // values.
    if (Managers::EntityManager::Instance()->ExistsEntityById(targetEntityId))
    {
        this->followDistance = distance;
        entity->SetBool(Attr::Following, true);
    }
}

//------------------------------------------------------------------------------
/**
    A point exactly at the goto distance is not reached yet.
*/
void MoveGoal::ContinueGoto(Game::Entity* entity)
{
    n_assert2(this->path.isvalid(), "a path to continue");
    const vector3 d =
        this->Offset(entity->GetMatrix44(Attr::Transform).Translation(), this->path->GetPoint(this->pathIndex));
    // For example, with a goto distance of 0.2, an offset of 0.19 counts as reached and 0.2 does
    // not. On reaching a point, no direction is sent that frame.
    if (d.Len() < this->gotoDistance)
    {
        // Reaching the last point sends a stop; reaching any earlier point moves on to the next
        // one.
        if (this->pathIndex == this->path->GetNumPoints() - 1)
        {
            SendStop(entity);
        }
        else
        {
            this->pathIndex++;
        }
        return;
    }
    // facing the way, in world space
    Ptr<Message::MoveDirection> msg = Message::MoveDirection::Create();
    // The direction is the unnormalised offset, so its length is the remaining distance, and its
    // height is zero for a walker.
    msg->direction = d;
    msg->faceDirection = true;
    msg->cameraRelative = false;
    entity->SendSync(msg);
}

//------------------------------------------------------------------------------
bool MoveGoal::ContinueFollow(Game::Entity* entity, vector3& offset)
{
    n_assert2(entity->GetBool(Attr::Following), "following an entity");
    Managers::EntityManager* entityManager = Managers::EntityManager::Instance();
    const int targetId = entity->GetInt(Attr::TargetEntityId);
    if (!entityManager->ExistsEntityById(targetId))
    {
        // A vanished target stops the entity, and the offset is left unset.
        SendStop(entity);
        return false;
    }
    Ptr<Game::Entity> target = entityManager->GetEntityById(targetId);
    n_assert2(target.isvalid(), "a live target entity");
    const vector3 t = target->GetMatrix44(Attr::Transform).Translation();
    offset = this->Offset(entity->GetMatrix44(Attr::Transform).Translation(), t);
    // Within the follow distance, the entity stops and true is returned with the offset filled in.
    if (offset.Len() < this->followDistance)
    {
        SendStop(entity);
        return true;
    }
    // For example, with the last goto at 10.0, a check at 10.5 does nothing, while one at 11.2
    // makes a new path, since Goto restamps the time.
    if (this->lastGotoTime + GotoRenewal < GameTime())
    {
        // the message's own reach distance
        Ptr<Message::MoveGoto> renewal = Message::MoveGoto::Create();
        // The message is never sent; it is created only to read its default distance.
        this->Goto(entity, t, renewal->distance);
    }
    // The entity is still on its way: the offset is filled in, but false is returned.
    return false;
}
}

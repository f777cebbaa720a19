#ifndef PROPERTIES_MOVEGOAL_H
#define PROPERTIES_MOVEGOAL_H
//------------------------------------------------------------------------------
//  Properties::MoveGoal
//
//  Where a physics property steered by the movement messages is headed, and
//  what such properties do alike about it: which messages they take, their
//  velocity attributes, stopping, walking a path to a point (one
//  Message::MoveDirection a frame towards the current path point) and
//  following another entity, its path renewed at most once a second.
//
//  Distances are measured in the ground plane for walkers and in space for
//  fliers. Steering the body itself stays with the property.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "mathlib/vector.h"
#include "navigation/path3d.h"

namespace Game
{
class Entity;
}
namespace Message
{
class Msg;
}

namespace Properties
{
class MoveGoal
{
public:
    enum Space
    {
        Ground, // distances leave out the height
        Air,    // distances in all three axes
    };

    explicit MoveGoal(Space space);

    /// the movement messages: direction, turn, rotate, follow, goto, stop,
    /// set velocity and set transform
    static bool IsMoveMessage(Message::Msg* msg);
    /// a zero velocity, speed factor 1, full speed 2.5, neither moving nor
    /// following
    static void SetupDefaultAttributes(Game::Entity* entity);
    /// a Message::MoveStop to the entity, so every property hears it
    static void SendStop(Game::Entity* entity);

    /// no path; the entity neither moving nor following, at zero velocity
    void Stop(Game::Entity* entity);
    /// a path from the entity to the position; a point within the distance
    /// counts as reached
    void Goto(Game::Entity* entity, const vector3& position, float distance);
    /// the target's id noted; following only while the target lives
    void Follow(Game::Entity* entity, int targetEntityId, float distance);
    /// towards the current path point, or on to the next; at the last, a stop
    void ContinueGoto(Game::Entity* entity);
    /// at the followed entity a stop and true, with the offset to it; a
    /// stop too when it is gone; else its path renewed when due
    bool ContinueFollow(Game::Entity* entity, vector3& offset);

    /// the path being walked, null when none
    Navigation::Path3D* GetPath() const { return this->path.isvalid() ? this->path.get() : 0; }
    /// the path point being approached
    int GetPathIndex() const { return this->pathIndex; }

private:
    /// from one point to another in the goal's space
    vector3 Offset(const vector3& from, const vector3& to) const;

    Space space;
    Ptr<Navigation::Path3D> path;
    int pathIndex;
    float gotoDistance;
    float followDistance;
    double lastGotoTime;
};
}
#endif

#ifndef MANAGERS_ENVQUERYMANAGER_H
#define MANAGERS_ENVQUERYMANAGER_H
//------------------------------------------------------------------------------
//  Managers::EnvQueryManager
//
//  Answers spatial questions about the world in terms of game entities:
//  which entity is under the mouse and where the mouse ray meets the world,
//  which entities touch a sphere or a box, which lie inside a screen
//  rectangle. The physics and graphics layers answer in their own entities;
//  this manager maps them back through the entity manager, so only live
//  entities come out.
//
//  The mouse query runs once per frame in the frame hook; its results hold
//  until the next one. The manager is attached after the entity manager,
//  so the hook sees the frame's physics step.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "game/entity.h"
#include "game/manager.h"
#include "kernel/nsingleton.h"
#include "mathlib/matrix.h"
#include "mathlib/rectangle.h"
#include "mathlib/vector.h"
#include "util/narray.h"

namespace Managers
{
class EnvQueryManager : public Game::Manager
{
    VL_DECLARE_FACTORY(EnvQueryManager)
    N_DECLARE_SINGLETON(EnvQueryManager)
public:
    /// how far the mouse and screen-rectangle rays reach into the world
    static const float PickRayLength;

    EnvQueryManager();
    virtual ~EnvQueryManager();

    /// the mouse query
    void OnFrame() override;

    /// the live entity under the mouse as of the last frame hook, or null
    virtual Ptr<Game::Entity> GetEntityUnderMouse() const;
    /// appends the live entities whose graphics lie inside the rectangle
    /// (normalised screen coordinates, 0..1)
    virtual void GetEntitiesInScreenRect(const rectangle& rect, nArray<Ptr<Game::Entity>>& entities);
    virtual const vector3& GetMouseIntersectionPoint() const;
    virtual const vector3& GetMouseIntersectionNormal() const;
    virtual bool HasMouseIntersection() const;
    /// the live entities whose physics touch the sphere, each once
    virtual nArray<Ptr<Game::Entity>> GetEntitiesInSphere(const vector3& pos, float radius);
    /// the live entities whose physics touch the box, each once
    virtual nArray<Ptr<Game::Entity>> GetEntitiesInBox(const vector3& scale, const matrix44& m);

    /// the unique id the last frame hook found under the mouse, 0 for none
    int GetEntityIdUnderMouse() const { return this->entityUnderMouse; }

private:

    int entityUnderMouse;
    vector3 mouseIntersectionPos;
    vector3 mouseIntersectionNormal;
    bool mouseIntersection;
};
}
#endif

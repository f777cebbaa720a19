#ifndef PHYSICS_SERVER_H
#define PHYSICS_SERVER_H
//------------------------------------------------------------------------------
//  Physics::Server
//
//  Placeholder until the physics layer is built: the singleton, its open
//  state, the current level and the time the system time source pushes;
//  the per-frame trigger simulates nothing.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "kernel/nsingleton.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "physics/contactpoint.h"
#include "physics/entity.h"
#include "physics/filterset.h"
#include "physics/level.h"
#include "physics/shape.h"
#include "util/narray.h"
#include "util/nkeyarray.h"

namespace Physics
{
class Server : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Server)
    N_DECLARE_SINGLETON(Server)
public:
    Server();
    virtual ~Server();

    virtual bool Open();
    /// drops the current level
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    /// advances the simulation once for the frame
    virtual void Trigger();
    /// draws the level's debug shapes
    virtual void RenderDebug();

    /// deactivates and releases the current level, activates the new one
    void SetLevel(Level* level);
    Level* GetLevel() const { return this->curLevel.isvalid() ? this->curLevel.get() : 0; }

    /// the system time source's time, which the simulation advances to
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }

    /// a triangle-mesh collide shape from the mesh file, placed with the
    /// transform and not attached to any body
    virtual Ptr<Shape> CreateMeshShape(const matrix44& m, int materialType, const nString& meshFilename);

    /// the closest contact along the mouse ray, or null: the placeholder
    /// world has no shapes
    virtual const ContactPoint* GetClosestContactUnderMouse(const vector2& mousePos, float length,
                                                            const FilterSet& excludeSet);
    /// appends the physics entities touching the sphere, each once; returns
    /// how many (none in the placeholder world)
    virtual int GetEntitiesInSphere(const vector3& pos, float radius, const FilterSet& excludeSet,
                                    nArray<Ptr<Entity>>& result);
    /// the same for a box of that size placed with the transform
    virtual int GetEntitiesInBox(const vector3& scale, const matrix44& m, const FilterSet& excludeSet,
                                 nArray<Ptr<Entity>>& result);

    /// the registered physics entity of that id, or null
    Entity* FindEntityByUniqueId(int uniqueId) const
    {
        if ((0 == uniqueId) || (0 == this->entityRegistry.Size()))
        {
            return 0;
        }
        const int index = this->entityRegistry.FindIndex(uniqueId);
        return (-1 == index) ? 0 : this->entityRegistry.GetElementAt(index);
    }
    /// physics entities register themselves while they exist
    void RegisterEntity(Entity* entity);
    void UnregisterEntity(Entity* entity);

private:

    bool isOpen;
    Ptr<Level> curLevel;
    double time;
    /// not counted: an entity leaves when it is destroyed
    nKeyArray<Entity*> entityRegistry;
};
}
#endif

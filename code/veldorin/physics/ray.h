#ifndef PHYSICS_RAY_H
#define PHYSICS_RAY_H
//------------------------------------------------------------------------------
//  Physics::Ray
//
//  A line segment cast through everything in the current level, collecting
//  contact points. Its ODE ray geom is created once and only re-placed per
//  check, so a ray is reused for many checks (the physics server keeps one
//  for all its ray queries).
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "physics/contactpoint.h"
#include "physics/filterset.h"
#include "util/narray.h"

#include <ode/ode.h>

namespace Physics
{
class Ray : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Ray)
public:
    /// needs the physics server, which keeps ODE up
    Ray();
    virtual ~Ray();

    /// appends the contacts of the segment, placed with the transform, with
    /// the current level's shapes; returns how many
    virtual int DoRayCheck(const matrix44& m, nArray<ContactPoint>& contacts);

    void SetOrigin(const vector3& v) { this->origin = v; }
    const vector3& GetOrigin() const { return this->origin; }
    /// from the start to the end of the segment; sets the direction too
    void SetVector(const vector3& v);
    const vector3& GetVector() const { return this->vector; }
    const vector3& GetDirection() const { return this->direction; }
    void SetExcludeFilterSet(const FilterSet& f) { this->excludeSet = f; }
    const FilterSet& GetExcludeFilterSet() const { return this->excludeSet; }

    /// most contacts taken from one touched shape
    enum { MaxContacts = 16 };

private:
    static void OdeRayCallback(void* data, dGeomID o1, dGeomID o2);

    /// the contact array of the running check
    static nArray<ContactPoint>* contactsArray;

    vector3 origin;
    vector3 vector;
    vector3 direction;
    FilterSet excludeSet;
    dGeomID odeRayId;
};
}
#endif

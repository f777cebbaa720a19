//------------------------------------------------------------------------------
//  physics/ray.cc
//------------------------------------------------------------------------------
#include "physics/ray.h"

#include "physics/entity.h"
#include "physics/rigidbody.h"
#include "physics/server.h"
#include "physics/shape.h"

// Casts a segment through the current level's collision spaces and gathers one ContactPoint per
// ODE contact. DoRayCheck places the one ODE ray geom for the segment and points the static
// contactsArray at the caller's array. It then lets ODE pair the ray with the common space, and
// OdeRayCallback appends the contacts while that pointer is set. Because the pointer is static and
// cleared after each check, only one check can run at a time across all rays.
VL_IMPLEMENT_FACTORY(Physics::Ray, Foundation::RefCounted)

namespace Physics
{
// Set only for the duration of DoRayCheck, so the static callback knows where to append; null at
// any other time.
nArray<ContactPoint>* Ray::contactsArray = nullptr;

Ray::Ray() :
    vector(0.0f, 1.0f, 0.0f),
    odeRayId(nullptr)
{
    n_assert2(Server::HasInstance(), "rays need the physics server, which initialises ODE");
    // The length given here is overwritten by every check, which sets its own length.
    this->odeRayId = dCreateRay(nullptr, 1.0);
}

Ray::~Ray()
{
    // A ray destroyed inside its own check would leave the callback a dangling array.
    n_assert(0 == contactsArray);
    dGeomDestroy(this->odeRayId);
}

void Ray::SetVector(const vector3& v)
{
    this->vector = v;
    this->direction = v;
    this->direction.Norm();
}

//------------------------------------------------------------------------------
/**
    A segment of no length hits nothing: ODE can't aim a ray without a
    direction.
*/
int Ray::DoRayCheck(const matrix44& m, nArray<ContactPoint>& contacts)
{
    const int oldSize = contacts.Size();
    const vector3 start = m.TransformPoint(this->origin);
    const vector3 end = m.TransformPoint(this->origin + this->vector);
    vector3 d = end - start;
    const float length = d.Len();
    if (length <= 0.0f)
    {
        return 0;
    }
    d *= 1.0f / length;
    // ODE wants a unit direction plus a separate length: a vector (0,4,0) becomes direction
    // (0,1,0) with length 4.
    dGeomRaySet(this->odeRayId, start.x, start.y, start.z, d.x, d.y, d.z);
    dGeomRaySetLength(this->odeRayId, length);

    n_assert2(nullptr == contactsArray, "ray checks don't nest");
    contactsArray = &contacts;
    dSpaceCollide2(reinterpret_cast<dGeomID>(Server::Instance()->GetOdeCommonSpaceId()), this->odeRayId, this,
                   &OdeRayCallback);
    contactsArray = nullptr;
    // Counts only this check's contacts, since the caller's array may already hold entries.
    return contacts.Size() - oldSize;
}

//------------------------------------------------------------------------------
void Ray::OdeRayCallback(void* data, dGeomID o1, dGeomID o2)
{
    n_assert(data != 0);
    n_assert(o1 != o2);
    n_assert(Ray::contactsArray);
    Ray* self = static_cast<Ray*>(data);
    n_assert(self->IsInstanceOf(&Ray::RTTI));
    if (dGeomIsSpace(o1) || dGeomIsSpace(o2))
    {
        // Descends into a nested space until both sides are plain geoms.
        dSpaceCollide2(o1, o2, data, &OdeRayCallback);
        return;
    }
    dGeomID hitGeom = (o1 == self->odeRayId) ? o2 : o1;
    Shape* shape = static_cast<Shape*>(dGeomGetData(hitGeom));
    n_assert2(shape, "every geom of a level belongs to a shape");
    if (self->excludeSet.CheckShape(shape))
    {
        return;
    }
    dContactGeom contacts[MaxContacts];
    const int n = dCollide(hitGeom, self->odeRayId, MaxContacts, contacts, sizeof(dContactGeom));
    for (int i = 0; i < n; i++)
    {
        const dContactGeom& c = contacts[i];
        ContactPoint point;
        // For a ray contact ODE reports the distance from the ray's start as the depth.
        point.position = self->origin + self->direction * float(c.depth);
        point.upVector.Set(float(c.normal[0]), float(c.normal[1]), float(c.normal[2]));
        point.depth = float(c.depth);
        point.entityId = shape->GetEntityId();
        // A level shape without a body reports 0, which no body has, because body ids start at 1.
        point.rigidBodyId = shape->GetRigidBody() ? shape->GetRigidBody()->GetUniqueId() : 0;
        point.materialType = shape->GetMaterialType();
        contactsArray->Append(point);
    }
}
}

//------------------------------------------------------------------------------
//  physics/sphereshape.cc
//------------------------------------------------------------------------------
#include "physics/sphereshape.h"

#include "gfx2/ngfxserver2.h"
#include "physics/materialtable.h"

VL_IMPLEMENT_FACTORY(Physics::SphereShape, Physics::Shape)

namespace Physics
{
SphereShape::SphereShape() :
    Shape(Sphere),
    radius(1.0f)
{
}

SphereShape::~SphereShape()
{
}

bool SphereShape::Attach(dSpaceID spaceId)
{
    if (!Shape::Attach(spaceId))
    {
        return false;
    }
    // A zero radius is allowed; it gives a geom that keeps the zero mass.
    n_assert2(this->radius >= 0.0f, "a radius is >= 0");
    // The geom is created outside any space, and AttachGeom adds it to spaceId.
    this->AttachGeom(dCreateSphere(nullptr, this->radius), spaceId);
    const float density = MaterialTable::GetDensity(this->GetMaterialType());
    // Mass needs both a positive density and a positive radius; otherwise it stays the zero mass
    // that Shape::Attach set.
    if ((density > 0.0f) && (this->radius > 0.0f))
    {
        dMassSetSphere(&this->mass, density, this->radius);
        this->TransformMass();
    }
    return true;
}

void SphereShape::RenderDebug(const matrix44& parentMatrix)
{
    if (this->IsAttached())
    {
        matrix44 model;
        // The unit sphere is scaled by the radius, then placed by the shape's transform, then by
        // the parent matrix, in row-vector order.
        model.Scale(vector3(this->radius, this->radius, this->radius));
        nGfxServer2::Instance()->DrawShape(nGfxServer2::Sphere, model * this->GetTransform() * parentMatrix,
                                           this->GetDebugColor());
    }
}
}

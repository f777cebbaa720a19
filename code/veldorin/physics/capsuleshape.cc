//------------------------------------------------------------------------------
//  physics/capsuleshape.cc
//------------------------------------------------------------------------------
#include "physics/capsuleshape.h"

#include "gfx2/ngfxserver2.h"
#include "physics/materialtable.h"

#include <initializer_list>

VL_IMPLEMENT_FACTORY(Physics::CapsuleShape, Physics::Shape)

namespace Physics
{
CapsuleShape::CapsuleShape() :
    Shape(Capsule),
    radius(1.0f),
    length(1.0f)
{
}

CapsuleShape::~CapsuleShape()
{
}

bool CapsuleShape::Attach(dSpaceID spaceId)
{
    // When the base refuses, the capsule gets neither geom nor mass, and the caller sees false.
    if (!Shape::Attach(spaceId))
    {
        return false;
    }
    // A zero length makes the capsule a sphere; a zero radius is allowed but gets no mass below.
    n_assert2((this->radius >= 0.0f) && (this->length >= 0.0f), "radius and length are >= 0");
    this->AttachGeom(dCreateCapsule(nullptr, this->radius, this->length), spaceId);
    const float density = MaterialTable::GetDensity(this->GetMaterialType());
    // Only the radius has to be positive: with length 0 the mass is that of a sphere of the
    // radius.
    if ((density > 0.0f) && (this->radius > 0.0f))
    {
        // direction 3: the capsule's axis is its local z axis
        dMassSetCapsule(&this->mass, density, 3, this->radius, this->length);
        this->TransformMass();
    }
    return true;
}

void CapsuleShape::RenderDebug(const matrix44& parentMatrix)
{
    if (!this->IsAttached())
    {
        return;
    }
    nGfxServer2* gfx = nGfxServer2::Instance();
    const vector4 color = this->GetDebugColor();
    // Computed once and shared by all three pieces drawn below.
    const matrix44 placement = this->GetTransform() * parentMatrix;
    // One sphere at each end of the cylindrical part: for length 2 the centres sit at z = 1 and z
    // = -1, so the capsule reaches from -(1 + radius) to 1 + radius.
    for (float end : {0.5f, -0.5f})
    {
        matrix44 cap;
        // Whole spheres are drawn; their inner halves lie inside the cylinder.
        cap.Scale(vector3(this->radius, this->radius, this->radius));
        cap.Translate(vector3(0.0f, 0.0f, end * this->length));
        gfx->DrawShape(nGfxServer2::Sphere, cap * placement, color);
    }
    matrix44 cylinder;
    // The z scale is the length, the same axis the two caps sit on.
    cylinder.Scale(vector3(this->radius, this->radius, this->length));
    gfx->DrawShape(nGfxServer2::Cylinder, cylinder * placement, color);
}
}

//------------------------------------------------------------------------------
//  physics/boxshape.cc
//------------------------------------------------------------------------------
#include "physics/boxshape.h"

#include "gfx2/ngfxserver2.h"
#include "physics/materialtable.h"

VL_IMPLEMENT_FACTORY(Physics::BoxShape, Physics::Shape)

namespace Physics
{
BoxShape::BoxShape() :
    Shape(Box),
    size(1.0f, 1.0f, 1.0f)
{
}

BoxShape::~BoxShape()
{
}

bool BoxShape::Attach(dSpaceID spaceId)
{
    // When the base refuses, the box gets neither geom nor mass, and the caller sees false.
    if (!Shape::Attach(spaceId))
    {
        return false;
    }
    // Zero edges are allowed: such a box still collides but gets no mass below.
    n_assert2((this->size.x >= 0.0f) && (this->size.y >= 0.0f) && (this->size.z >= 0.0f), "edge lengths are >= 0");
    this->AttachGeom(dCreateBox(nullptr, this->size.x, this->size.y, this->size.z), spaceId);
    const float density = MaterialTable::GetDensity(this->GetMaterialType());
    // Mass is set only when the density and every edge are positive; a zero density or a flat box
    // leaves the mass as it was, so such a box adds none.
    if ((density > 0.0f) && (this->size.x > 0.0f) && (this->size.y > 0.0f) && (this->size.z > 0.0f))
    {
        dMassSetBox(&this->mass, density, this->size.x, this->size.y, this->size.z);
        this->TransformMass();
    }
    return true;
}

void BoxShape::RenderDebug(const matrix44& parentMatrix)
{
    if (this->IsAttached())
    {
        matrix44 model;
        // The model matrix scales to the edge lengths first, then the shape's transform and the
        // parent's place it.
        model.Scale(this->size);
        nGfxServer2::Instance()->DrawShape(nGfxServer2::Box, model * this->GetTransform() * parentMatrix,
                                           this->GetDebugColor());
    }
}
}

#ifndef PHYSICS_SHAPE_H
#define PHYSICS_SHAPE_H
//------------------------------------------------------------------------------
//  Physics::Shape
//
//  Placeholder until the physics layer is built: a collide shape's
//  placement, material and, for a triangle mesh, its mesh file; it takes
//  no part in collisions yet.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "mathlib/matrix.h"
#include "util/nstring.h"

namespace Physics
{
class Shape : public Foundation::RefCounted
{
    VL_DECLARE_CLASS(Shape)
public:
    Shape();
    virtual ~Shape();

    void SetTransform(const matrix44& m) { this->transform = m; }
    const matrix44& GetTransform() const { return this->transform; }
    /// index into the material table, -1 for none
    void SetMaterialType(int t) { this->materialType = t; }
    int GetMaterialType() const { return this->materialType; }
    /// empty for shapes that are not meshes
    void SetMeshFilename(const nString& name) { this->meshFilename = name; }
    const nString& GetMeshFilename() const { return this->meshFilename; }

private:
    matrix44 transform;
    int materialType;
    nString meshFilename;
};
}
#endif

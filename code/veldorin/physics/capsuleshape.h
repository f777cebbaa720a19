#ifndef PHYSICS_CAPSULESHAPE_H
#define PHYSICS_CAPSULESHAPE_H
//------------------------------------------------------------------------------
//  Physics::CapsuleShape
//
//  A capsule collision shape: a cylinder of the length along the local z
//  axis, centred on the transform, with a half sphere of the radius at each
//  end.
//------------------------------------------------------------------------------
#include "physics/shape.h"

namespace Physics
{
class CapsuleShape : public Shape
{
    VL_DECLARE_FACTORY(CapsuleShape)
public:
    CapsuleShape();
    virtual ~CapsuleShape();

    void RenderDebug(const matrix44& parentMatrix) override;
    bool Attach(dSpaceID spaceId) override;

    /// before Attach
    void SetRadius(float r) { this->radius = r; }
    float GetRadius() const { return this->radius; }
    /// of the cylindrical middle part
    void SetLength(float l) { this->length = l; }
    float GetLength() const { return this->length; }

private:
    float radius;
    float length;
};
}
#endif

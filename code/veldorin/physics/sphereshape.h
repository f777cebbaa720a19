/*
 * Declares the sphere shape, whose only own state is its radius (1 by default); Attach uses it to
 * size the ODE sphere geom and its mass, and RenderDebug uses it to scale the drawn sphere.
 */
#ifndef PHYSICS_SPHERESHAPE_H
#define PHYSICS_SPHERESHAPE_H
//------------------------------------------------------------------------------
//  Physics::SphereShape
//
//  A sphere collision shape centred on its transform.
//------------------------------------------------------------------------------
#include "physics/shape.h"

namespace Physics
{
class SphereShape : public Shape
{
    VL_DECLARE_FACTORY(SphereShape)
public:
    SphereShape();
    virtual ~SphereShape();

    void RenderDebug(const matrix44& parentMatrix) override;
    bool Attach(dSpaceID spaceId) override;

    /// before Attach
    void SetRadius(float r) { this->radius = r; }
    float GetRadius() const { return this->radius; }

private:
    float radius;
};
}
#endif

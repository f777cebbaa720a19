#ifndef PHYSICS_BOXSHAPE_H
#define PHYSICS_BOXSHAPE_H
//------------------------------------------------------------------------------
//  Physics::BoxShape
//
//  A box collision shape, centred on its transform; the size is the full
//  edge lengths.
//------------------------------------------------------------------------------
#include "physics/shape.h"

namespace Physics
{
class BoxShape : public Shape
{
    VL_DECLARE_FACTORY(BoxShape)
public:
    BoxShape();
    virtual ~BoxShape();

    void RenderDebug(const matrix44& parentMatrix) override;
    bool Attach(dSpaceID spaceId) override;

    /// before Attach
    void SetSize(const vector3& s) { this->size = s; }
    const vector3& GetSize() const { return this->size; }

private:
    vector3 size;
};
}
#endif

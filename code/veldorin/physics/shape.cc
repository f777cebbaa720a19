//------------------------------------------------------------------------------
//  physics/shape.cc
//------------------------------------------------------------------------------
#include "physics/shape.h"

VL_IMPLEMENT_CLASS(Physics::Shape, Foundation::RefCounted)

namespace Physics
{
Shape::Shape() :
    materialType(-1)
{
}

Shape::~Shape()
{
}
}

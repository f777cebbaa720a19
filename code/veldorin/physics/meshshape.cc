//------------------------------------------------------------------------------
//  physics/meshshape.cc
//------------------------------------------------------------------------------
#include "physics/meshshape.h"

VL_IMPLEMENT_FACTORY(Physics::MeshShape, Physics::Shape)

namespace Physics
{
MeshShape::MeshShape() :
    Shape(Mesh)
{
}

MeshShape::~MeshShape()
{
}

bool MeshShape::Attach(dSpaceID spaceId)
{
    if (!Shape::Attach(spaceId))
    {
        return false;
    }
    n_log_print("MeshShape: can't load mesh file '%s' yet!\n", this->filename.Get());
    return false;
}
}

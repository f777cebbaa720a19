//------------------------------------------------------------------------------
//  physics/filterset.cc
//------------------------------------------------------------------------------
#include "physics/filterset.h"

#include "physics/entity.h"
#include "physics/rigidbody.h"
#include "physics/shape.h"

namespace Physics
{
FilterSet::FilterSet() :
    entityIds(0, 16),
    rigidBodyIds(0, 16),
    materialTypes(0, 16)
{
}

FilterSet::~FilterSet()
{
}

namespace
{
// Clear then Append refills the existing array, reusing its allocation rather than replacing it.
void Assign(nArray<int>& to, const nArray<int>& from)
{
    to.Clear();
    for (int i = 0; i < from.Size(); i++)
    {
        to.Append(from[i]);
    }
}
}

FilterSet& FilterSet::operator=(const FilterSet& rhs)
{
    // Required: assigning to itself would Clear the very array being read and leave it empty.
    if (this != &rhs)
    {
        Assign(this->entityIds, rhs.entityIds);
        Assign(this->rigidBodyIds, rhs.rigidBodyIds);
        Assign(this->materialTypes, rhs.materialTypes);
    }
    return *this;
}

// Material, then entity, then body; the first match excludes the shape.
bool FilterSet::CheckShape(const Shape* shape) const
{
    n_assert(shape);
    if (this->CheckMaterialType(shape->GetMaterialType()))
    {
        return true;
    }
    // Entity id 0 means the shape has no entity, so it is never matched even if 0 was added.
    if ((0 != shape->GetEntityId()) && this->CheckEntityId(shape->GetEntityId()))
    {
        return true;
    }
    // A shape without a rigid body can only be excluded by its material or its entity.
    return shape->GetRigidBody() && this->CheckRigidBodyId(shape->GetRigidBody()->GetUniqueId());
}
}

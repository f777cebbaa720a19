#ifndef PHYSICS_FILTERSET_H
#define PHYSICS_FILTERSET_H
//------------------------------------------------------------------------------
//  Physics::FilterSet
//
//  Placeholder until the physics layer is built: what a query ignores -
//  physics entities, rigid bodies and materials, by id.
//------------------------------------------------------------------------------
#include "util/narray.h"

namespace Physics
{
class FilterSet
{
public:
    void AddEntityId(int id) { this->entityIds.Append(id); }
    void AddRigidBodyId(int id) { this->rigidBodyIds.Append(id); }
    void AddMaterialType(int t) { this->materialTypes.Append(t); }
    bool CheckEntityId(int id) const { return -1 != this->entityIds.FindIndex(id); }
    bool CheckRigidBodyId(int id) const { return -1 != this->rigidBodyIds.FindIndex(id); }
    bool CheckMaterialType(int t) const { return -1 != this->materialTypes.FindIndex(t); }

private:
    nArray<int> entityIds;
    nArray<int> rigidBodyIds;
    nArray<int> materialTypes;
};
}
#endif

#ifndef PHYSICS_FILTERSET_H
#define PHYSICS_FILTERSET_H
//------------------------------------------------------------------------------
//  Physics::FilterSet
//
//  What a collision or ray query ignores: physics entities and rigid bodies
//  by unique id, and materials by type. Callers build one on the stack per
//  query, usually excluding their own entity. The arrays are searched
//  linearly: a set holds a handful of ids.
//------------------------------------------------------------------------------
#include "util/narray.h"

namespace Physics
{
class Shape;

class FilterSet
{
public:
    FilterSet();
    FilterSet(const FilterSet& rhs) = default;
    virtual ~FilterSet();
    /// keeps the storage it has: the server's ray takes a copy per query
    FilterSet& operator=(const FilterSet& rhs);

    /// a value already present is appended again
    void AddEntityId(int id) { this->entityIds.Append(id); }
    void AddRigidBodyId(int id) { this->rigidBodyIds.Append(id); }
    void AddMaterialType(int t) { this->materialTypes.Append(t); }
    bool CheckEntityId(int id) const { return -1 != this->entityIds.FindIndex(id); }
    bool CheckRigidBodyId(int id) const { return -1 != this->rigidBodyIds.FindIndex(id); }
    bool CheckMaterialType(int t) const { return -1 != this->materialTypes.FindIndex(t); }
    /// whether the shape is excluded by its material, its entity or its body
    bool CheckShape(const Shape* shape) const;

private:
    nArray<int> entityIds;
    nArray<int> rigidBodyIds;
    nArray<int> materialTypes;
};
}
#endif

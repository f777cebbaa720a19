#ifndef PHYSICS_MATERIALTABLE_H
#define PHYSICS_MATERIALTABLE_H
//------------------------------------------------------------------------------
//  Physics::MaterialTable
//
//  Placeholder until the physics layer is built: no material table is read
//  yet, so every name is unknown.
//------------------------------------------------------------------------------
#include "util/nstring.h"

namespace Physics
{
class MaterialTable
{
public:
    /// index of the material of that name, -1 when the table lacks it
    static int StringToMaterialType(const nString& name);
};
}
#endif

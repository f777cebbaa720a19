//------------------------------------------------------------------------------
//  physics/materialtable.cc
//------------------------------------------------------------------------------
#include "physics/materialtable.h"

namespace Physics
{
int MaterialTable::StringToMaterialType(const nString& /*name*/)
{
    return -1;
}
}

//------------------------------------------------------------------------------
//  attr/attributeid.cc
//------------------------------------------------------------------------------
#include "attr/attributeid.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"

namespace Attr
{
// FindByName must know every id: naming one id of each table makes every
// program that looks ids up link all of them, although nothing else in the
// program may name a particular table.
[[gnu::used]] static const void* const attributeTableLinks[] = { &GUID, &Enabled };

AttributeID AttributeID::FindByName(const nString& name)
{
    // names are unique across types: the order only decides the search time
    static const int searchOrder[] = { nVariant::Bool, nVariant::Int, nVariant::Float, nVariant::String,
                                       nVariant::Vector3, nVariant::Vector4, nVariant::Matrix44 };
    for (int type : searchOrder)
    {
        const nArray<const AttrIdTyped*>* registry = AttrIdTyped::GetRegistry(type);
        if (0 == registry)
        {
            continue;
        }
        for (int i = 0; i < registry->Size(); i++)
        {
            const AttrIdTyped* record = (*registry)[i];
            if (record->GetName() == name)
            {
                return AttributeID(record);
            }
        }
    }
    return AttributeID();
}
}

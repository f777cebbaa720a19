//------------------------------------------------------------------------------
//  attr/_attridtyped.cc
//------------------------------------------------------------------------------
#include "attr/_attridtyped.h"

namespace Attr
{
namespace
{
// There is one list for each value type, holding record addresses in registration order.
typedef nArray<const AttrIdTyped*> Registry;

// Indexed by type code. Plain pointers are zero before any static
// constructor runs, so records may register from any file in any order.
Registry* registries[nVariant::Matrix44 + 1];

// The function returns a reference to the slot, so callers can create or delete the list in place.
// The assertion limits type to the codes after Void up to Matrix44.
Registry*& RegistryOf(int type)
{
    n_assert((type > nVariant::Void) && (type <= nVariant::Matrix44));
    return registries[type];
}
}

AttrIdTyped::AttrIdTyped(const char* name, int type, uchar access) :
    name(name),
    type(type),
    access(access)
{
    Registry*& attrIdRegistry = RegistryOf(type);
    if (0 == attrIdRegistry)
    {
        attrIdRegistry = new Registry(256, 256);
    }
    // The list stores the record's address, which is why copying a record is deleted.
    attrIdRegistry->Append(this);
}

AttrIdTyped::~AttrIdTyped()
{
    Registry*& attrIdRegistry = RegistryOf(this->type);
    n_assert(0 != attrIdRegistry);
    const int iter = attrIdRegistry->FindIndex(this);
    if (-1 == iter)
    {
        n_assert_failed("iter", __FILE__, __LINE__);
    }
    attrIdRegistry->Erase(iter);
    // When the last record of a type leaves, it deletes the list and nulls the slot. GetRegistry
    // then returns null again, and a later record of that type recreates the list.
    if (0 == attrIdRegistry->Size())
    {
        delete attrIdRegistry;
        attrIdRegistry = 0;
    }
}

const nArray<const AttrIdTyped*>* AttrIdTyped::GetRegistry(int type)
{
    return RegistryOf(type);
}
}

//------------------------------------------------------------------------------
//  Unique ids over libuuid.
//------------------------------------------------------------------------------
#include "platform/system/uuid.h"

#include <uuid/uuid.h>

#include <cstring>

namespace platform
{
static_assert(sizeof(uuid_t) == sizeof(Uuid::bytes), "libuuid ids are 16 bytes");

long UuidCreate(Uuid* uuid)
{
    uuid_generate(uuid->bytes);
    return RPC_S_OK;
}

bool UuidToString(const Uuid& uuid, char* out, size_t outSize)
{
    if (out == nullptr || outSize == 0)
    {
        return false;
    }
    if (outSize < UUID_STRING_SIZE)
    {
        out[0] = 0;
        return false;
    }
    uuid_unparse_lower(uuid.bytes, out);
    return true;
}

bool CreateUuidString(char* out, size_t outSize)
{
    Uuid uuid;
    UuidCreate(&uuid);
    return UuidToString(uuid, out, outSize);
}
}

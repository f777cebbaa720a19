#ifndef PLATFORM_SYSTEM_UUID_H
#define PLATFORM_SYSTEM_UUID_H
//------------------------------------------------------------------------------
//  Universally unique ids (random, version 4), printed in the usual textual
//  form: lower-case hexadecimal digits grouped 8-4-4-4-12 with hyphens.
//------------------------------------------------------------------------------
#include <cstddef>

namespace platform
{
/// 16 bytes in the order they print.
struct Uuid
{
    unsigned char bytes[16];
};

/// Result of UuidCreate().
enum UuidResult
{
    RPC_S_OK = 0,
};

/// Bytes of the textual form with its terminator.
const size_t UUID_STRING_SIZE = 37;

/// Fills uuid with a new id; RPC_S_OK.
long UuidCreate(Uuid* uuid);
/// Writes the textual form; false (out emptied) when out is too small.
bool UuidToString(const Uuid& uuid, char* out, size_t outSize);
/// A new id in textual form.
bool CreateUuidString(char* out, size_t outSize);
}
#endif

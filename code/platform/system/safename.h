#ifndef PLATFORM_SYSTEM_SAFENAME_H
#define PLATFORM_SYSTEM_SAFENAME_H
//------------------------------------------------------------------------------
//  Turns an object name (a mutex or mapping name, any bytes) into one safe
//  file name component.
//
//  Letters, digits, '_' and '-' stay; every other byte becomes "%XX" (a
//  leading '.' too, so no name is hidden, "." or ".."). The mapping is
//  one-to-one, so two different names never share a lock or a mapping. A
//  result longer than SAFE_NAME_MAX is cut and ends in '~' and a 16-digit
//  hash of the whole name instead.
//------------------------------------------------------------------------------
#include <cstddef>

namespace platform
{
/// Longest result, without the terminator; leaves room below the system's
/// 255-byte name limit for prefixes and suffixes.
const size_t SAFE_NAME_MAX = 200;

/// Writes the safe form of name into out; false (out emptied) when out has
/// fewer than SAFE_NAME_MAX + 1 bytes or the name is null.
bool MakeSafeName(const char* name, char* out, size_t outSize);
}
#endif

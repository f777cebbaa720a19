#ifndef PLATFORM_SYSTEM_PROFILESTRING_H
#define PLATFORM_SYSTEM_PROFILESTRING_H
//------------------------------------------------------------------------------
//  Profile strings: named string values in sections of an ini file given by
//  path, in the preferences file form (see PrefStore). Section and key names
//  compare case-insensitively; writes are atomic.
//------------------------------------------------------------------------------
#include <cstddef>

namespace platform
{
/// Copies the value of key in section (else defaultValue, null meaning "")
/// into buffer, cut to size - 1 characters; answers the number of
/// characters copied. A null section or key copies nothing.
size_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                               char* buffer, size_t size, const char* fileName);

/// Stores value as key in section, creating the file and section when
/// missing. A null value removes the key, a null key the whole section.
/// False when the file could not be read or written.
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName);
}
#endif

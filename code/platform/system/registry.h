#ifndef PLATFORM_SYSTEM_REGISTRY_H
#define PLATFORM_SYSTEM_REGISTRY_H
//------------------------------------------------------------------------------
//  The per-user registry: keys holding string values, kept in one
//  preferences file, "<config folder>/ostrel2/registry.ini" (see PrefStore).
//
//  A key is a section named by its full path below HKEY_CURRENT_USER, such
//  as "SOFTWARE\t81m6 software\Kryvane Episode I"; key paths and value names
//  compare case-insensitively. Every write reads, changes and atomically
//  rewrites the file under a lock, so handles in several processes see each
//  other's values; every query reads the file afresh.
//------------------------------------------------------------------------------
#include <cstddef>

namespace platform
{
struct RegKey;
/// An open key; HKEY_CURRENT_USER is the root and needs no closing.
typedef RegKey* HKEY;
extern const HKEY HKEY_CURRENT_USER;

/// Results of the registry calls.
enum RegResult
{
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,     ///< no such key or value
    ERROR_INVALID_HANDLE = 6,
    ERROR_WRITE_FAULT = 29,       ///< the file could not be read or written
    ERROR_INVALID_PARAMETER = 87,
    ERROR_MORE_DATA = 234,        ///< the buffer is too small for the value
};

/// Opens the key subKey below parent, creating it (and its parents) when
/// missing; *result is a new handle to close with RegCloseKey.
long RegCreateKeyEx(HKEY parent, const char* subKey, HKEY* result);
/// Opens an existing key (a key exists when it or a key below it was
/// created); ERROR_FILE_NOT_FOUND when it does not.
long RegOpenKeyEx(HKEY parent, const char* subKey, HKEY* result);
/// Frees a handle.
long RegCloseKey(HKEY key);
/// Stores text as the string value name of the key; name must not be empty.
long RegSetStringValue(HKEY key, const char* name, const char* text);
/// Reads the string value name. *size holds the buffer's size on entry and
/// the value's size with its terminator on return. buffer null only asks
/// for the size; a too small buffer answers ERROR_MORE_DATA and is left alone.
long RegQueryStringValue(HKEY key, const char* name, char* buffer, size_t* size);
/// The file behind HKEY_CURRENT_USER.
bool GetRegistryFilePath(char* path, size_t pathSize);
}
#endif

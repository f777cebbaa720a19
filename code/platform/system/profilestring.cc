//------------------------------------------------------------------------------
//  Profile strings over a PrefStore file.
//------------------------------------------------------------------------------
#include "platform/system/profilestring.h"

#include "platform/system/prefstore.h"

#include <cstring>
#include <string>

namespace platform
{
// Reads and writes ini-style profile strings in a PrefStore file. Each read loads the whole file
// into a fresh store and copies one value out. Writes go through PrefStore::Update, so writers in
// different processes take turns under its lock. On a write, a null key removes the section, a
// null value removes the key, and anything else sets the value.
size_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                               char* buffer, size_t size, const char* fileName)
{
    if (buffer == nullptr || size == 0)
    {
        return 0;
    }
    buffer[0] = 0;
    if (section == nullptr || key == nullptr || fileName == nullptr || fileName[0] == 0)
    {
        return 0;
    }
    PrefStore store;
    // The load result is ignored: a missing, damaged or unreadable file gives an empty store, so
    // the default is returned.
    store.Load(fileName);
    const std::string* value = store.Find(section, key);
    const char* text = value ? value->c_str() : (defaultValue ? defaultValue : "");
    size_t length = value ? value->size() : strlen(text);
    // The value is cut to fit together with its terminating zero: with size 4, "hello" gives "hel"
    // and a return of 3.
    if (length > size - 1)
    {
        length = size - 1;
    }
    memcpy(buffer, text, length);
    buffer[length] = 0;
    return length;
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName)
{
    // A null key is allowed (it removes the section), but an empty key is refused.
    if (section == nullptr || fileName == nullptr || fileName[0] == 0 || (key != nullptr && key[0] == 0))
    {
        return false;
    }
    return PrefStore::Update(fileName, [section, key, value](PrefStore& store) {
        if (key == nullptr)
        {
            store.RemoveSection(section);
        }
        else if (value == nullptr)
        {
            store.Remove(section, key);
        }
        else
        {
            store.Set(section, key, value);
        }
        return true;
    });
}
}

//------------------------------------------------------------------------------
//  Registry keys and string values over a PrefStore file.
//------------------------------------------------------------------------------
#include "platform/system/registry.h"

#include "platform/system/folders.h"
#include "platform/system/prefstore.h"

#include <cstring>
#include <string>

namespace platform
{
// Each non-root handle is a heap copy made by RegCreateKeyEx or RegOpenKeyEx and freed by
// RegCloseKey. A child copies the file its parent resolved at open time, so it keeps that file
// even if the config folder changes later.
struct RegKey
{
    std::string file;  // empty for the root: found afresh at every call
    std::string path;  // "" for the root, else components joined by '\'
};

namespace
{
// The object HKEY_CURRENT_USER points at; its empty file and path mark the root, and it is never
// deleted.
RegKey rootKey;

// Empty when the config folder cannot be found; callers turn that into ERROR_WRITE_FAULT, or false
// for GetRegistryFilePath.
std::string DefaultFile()
{
    char folder[FOLDER_PATH_SIZE];
    if (!GetConfigFolder(folder, sizeof(folder)))
    {
        return std::string();
    }
    return std::string(folder) + "/ostrel2/registry.ini";
}

std::string FileOf(const RegKey* key)
{
    return key->file.empty() ? DefaultFile() : key->file;
}

/// parent + subKey with empty components dropped: "A\\B\\" is "A\B".
std::string JoinPath(const std::string& parent, const char* subKey)
{
    std::string path = parent;
    std::string component;
    // The walk includes the terminator so that the last component is flushed too; parent "A" with
    // subKey "\B\\C" gives "A\B\C", and an empty parent takes no leading separator.
    for (const char* p = subKey;; ++p)
    {
        if (*p == '\\' || *p == 0)
        {
            if (!component.empty())
            {
                path += (path.empty() ? "" : "\\") + component;
                component.clear();
            }
            if (*p == 0)
            {
                break;
            }
        }
        else
        {
            component += *p;
        }
    }
    return path;
}

// The root always exists; any other path exists when a section is named exactly that path or
// starts with it followed by '\', so "A\B" does not match a section "A\BC".
bool KeyExists(const PrefStore& store, const std::string& path)
{
    if (path.empty())
    {
        return true;
    }
    for (const std::string& name : store.SectionNames())
    {
        if (PrefStore::SameName(name.substr(0, path.size()), path) &&
            (name.size() == path.size() || name[path.size()] == '\\'))
        {
            return true;
        }
    }
    return false;
}

bool ValidKey(HKEY key)
{
    return key != nullptr;
}
}

const HKEY HKEY_CURRENT_USER = &rootKey;

long RegCreateKeyEx(HKEY parent, const char* subKey, HKEY* result)
{
    if (!ValidKey(parent) || result == nullptr)
    {
        return ERROR_INVALID_HANDLE;
    }
    *result = nullptr;
    // *result is already cleared, so no failure after this point leaves a stale handle with the
    // caller.
    if (subKey == nullptr)
    {
        return ERROR_INVALID_PARAMETER;
    }
    RegKey key{FileOf(parent), JoinPath(parent->path, subKey)};
    if (key.file.empty())
    {
        return ERROR_WRITE_FAULT;
    }
    // An empty joined path, such as subKey "" from the root, touches no file and only hands out a
    // new handle.
    if (!key.path.empty())
    {
        bool created = PrefStore::Update(key.file, [&key](PrefStore& store) {
            // an existing key needs no rewrite
            return !KeyExists(store, key.path) && store.AddSection(key.path);
        });
        if (!created)
        {
            // either it exists already or the file failed: tell them apart
            PrefStore store;
            // Reading the file afresh also covers another process creating the key meanwhile; that
            // case still succeeds.
            if (store.Load(key.file) == PrefStore::Unreadable || !KeyExists(store, key.path))
            {
                return ERROR_WRITE_FAULT;
            }
        }
    }
    *result = new RegKey(key);
    return ERROR_SUCCESS;
}

long RegOpenKeyEx(HKEY parent, const char* subKey, HKEY* result)
{
    if (!ValidKey(parent) || result == nullptr)
    {
        return ERROR_INVALID_HANDLE;
    }
    *result = nullptr;
    if (subKey == nullptr)
    {
        return ERROR_INVALID_PARAMETER;
    }
    RegKey key{FileOf(parent), JoinPath(parent->path, subKey)};
    PrefStore store;
    // Unlike RegCreateKeyEx, the file is read even for an empty path, so opening the root via ""
    // fails when the file is unreadable.
    if (key.file.empty() || store.Load(key.file) == PrefStore::Unreadable)
    {
        return ERROR_WRITE_FAULT;
    }
    if (!KeyExists(store, key.path))
    {
        return ERROR_FILE_NOT_FOUND;
    }
    *result = new RegKey(key);
    return ERROR_SUCCESS;
}

long RegCloseKey(HKEY key)
{
    if (!ValidKey(key))
    {
        return ERROR_INVALID_HANDLE;
    }
    // The root is static and shared, so closing it does nothing; every other handle must be closed
    // exactly once.
    if (key != HKEY_CURRENT_USER)
    {
        delete key;
    }
    return ERROR_SUCCESS;
}

long RegSetStringValue(HKEY key, const char* name, const char* text)
{
    if (!ValidKey(key))
    {
        return ERROR_INVALID_HANDLE;
    }
    // Values cannot sit on the root: an empty key path is rejected, as is an empty name.
    if (name == nullptr || name[0] == 0 || text == nullptr || key->path.empty())
    {
        return ERROR_INVALID_PARAMETER;
    }
    const std::string file = FileOf(key);
    // The lambda always answers true, so a false result here comes from the file step.
    bool ok = !file.empty() && PrefStore::Update(file, [key, name, text](PrefStore& store) {
        store.Set(key->path, name, text);
        return true;
    });
    return ok ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

long RegQueryStringValue(HKEY key, const char* name, char* buffer, size_t* size)
{
    if (!ValidKey(key))
    {
        return ERROR_INVALID_HANDLE;
    }
    if (name == nullptr || size == nullptr)
    {
        return ERROR_INVALID_PARAMETER;
    }
    const std::string file = FileOf(key);
    PrefStore store;
    if (file.empty() || store.Load(file) == PrefStore::Unreadable)
    {
        return ERROR_WRITE_FAULT;
    }
    const std::string* value = store.Find(key->path, name);
    if (value == nullptr)
    {
        return ERROR_FILE_NOT_FOUND;
    }
    // The count includes the terminator: "abc" needs 4. *size is set before the buffer checks, so
    // a caller gets the needed size even on ERROR_MORE_DATA.
    const size_t needed = value->size() + 1;
    const size_t available = *size;
    *size = needed;
    if (buffer == nullptr)
    {
        return ERROR_SUCCESS;
    }
    if (available < needed)
    {
        return ERROR_MORE_DATA;
    }
    memcpy(buffer, value->c_str(), needed);
    return ERROR_SUCCESS;
}

bool GetRegistryFilePath(char* path, size_t pathSize)
{
    const std::string file = DefaultFile();
    // This is always the default file, whatever handle is open. A name whose length equals
    // pathSize fails because there is no room for its terminator; path is emptied whenever it has
    // at least one byte.
    if (path == nullptr || pathSize == 0 || file.empty() || file.size() >= pathSize)
    {
        if (path != nullptr && pathSize > 0)
        {
            path[0] = 0;
        }
        return false;
    }
    memcpy(path, file.c_str(), file.size() + 1);
    return true;
}
}

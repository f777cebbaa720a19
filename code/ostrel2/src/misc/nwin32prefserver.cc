//------------------------------------------------------------------------------
//  nWin32PrefServer
//------------------------------------------------------------------------------
#include "misc/nwin32prefserver.h"
#include "kernel/nkernelserver.h"

// Keeps preferences as string values in the current user's registry under
// SOFTWARE\company\application. Open runs the base Open, then creates or opens that key and keeps
// its handle in rootKey; on failure it undoes the base Open so the server stays closed. Reads and
// writes go through rootKey, Close releases the handle, and the destructor closes a server left
// open.
N_IMPLEMENT_CLASS(nWin32PrefServer, "nprefserver")

namespace
{
/// one value as read back: longer values do not fit and read as empty
const size_t ReadBufferSize = 1024;
}

nWin32PrefServer::nWin32PrefServer() : rootKey(0)
{
}

nWin32PrefServer::~nWin32PrefServer()
{
    if (this->IsOpen())
    {
        this->Close();
    }
}

nString nWin32PrefServer::GetKeyName() const
{
    // Names Co and App give SOFTWARE\Co\App.
    nString keyName = "SOFTWARE\\";
    keyName.Append(this->GetCompanyName());
    keyName.Append("\\");
    keyName.Append(this->GetApplicationName());
    return keyName;
}

bool nWin32PrefServer::Open()
{
    n_assert(0 == this->rootKey);
    if (!nPrefServer::Open())
    {
        return false;
    }
    platform::HKEY key = 0;
    const long error = platform::RegCreateKeyEx(platform::HKEY_CURRENT_USER, this->GetKeyName().Get(), &key);
    if (platform::ERROR_SUCCESS != error)
    {
        // The base Close clears the flag set by nPrefServer::Open, so a failed Open leaves IsOpen
        // false and the destructor skips Close.
        this->rootKey = 0;
        nPrefServer::Close();
        return false;
    }
    this->rootKey = key;
    return true;
}

void nWin32PrefServer::Close()
{
    // These assertions hold only after a successful Open, which is why the destructor checks
    // IsOpen first.
    n_assert(this->isOpen);
    n_assert(0 != this->rootKey);
    const long error = platform::RegCloseKey(this->rootKey);
    n_assert(platform::ERROR_SUCCESS == error);
    this->rootKey = 0;
    nPrefServer::Close();
}

bool nWin32PrefServer::WriteGeneric(const nString& key, const nString& value)
{
    n_assert(0 != this->rootKey);
    n_assert(!key.IsEmpty());
    return platform::ERROR_SUCCESS == platform::RegSetStringValue(this->rootKey, key.Get(), value.Get());
}

nString nWin32PrefServer::ReadGeneric(const nString& key)
{
    n_assert(0 != rootKey);
    n_assert(!key.IsEmpty());
    char buffer[ReadBufferSize];
    size_t size = sizeof(buffer);
    // Stays empty when the query fails, so a missing value reads as an empty string.
    nString result;
    if (platform::ERROR_SUCCESS == platform::RegQueryStringValue(this->rootKey, key.Get(), buffer, &size))
    {
        // the text up to the first zero byte, within what was read
        size_t len = 0;
        // Bounded by both size and the buffer, so a reported size larger than the buffer cannot
        // carry the scan past it.
        while (len < size && len < sizeof(buffer) && buffer[len] != 0)
        {
            len++;
        }
        result.Set(buffer, int(len));
    }
    return result;
}

bool nWin32PrefServer::KeyExists(const nString& key)
{
    n_assert(0 != this->rootKey);
    n_assert(!key.IsEmpty());
    // a fresh handle, so a value another process stored is seen too
    platform::HKEY readKey = 0;
    const nString keyName = this->GetKeyName();
    if (platform::ERROR_SUCCESS != platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER, keyName.Get(), &readKey))
    {
        return false;
    }
    size_t size = 0;
    // Queried with no buffer, so only the status counts: success means the value exists, whatever
    // its length.
    const long error = platform::RegQueryStringValue(readKey, key.Get(), 0, &size);
    platform::RegCloseKey(readKey);
    return platform::ERROR_SUCCESS == error;
}

//------------------------------------------------------------------------------
//  nIniPrefServer
//------------------------------------------------------------------------------
#include "misc/niniprefserver.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "platform/system/profilestring.h"

// Keeps preferences in an ini file: the generic read and write go through the platform
// profile-string calls, with the section field naming the section and fileName, mapped by the file
// server to a system path, naming the file. Open always returns true and Close does nothing.
N_IMPLEMENT_CLASS(nIniPrefServer, "nprefserver")

namespace
{
/// one value as read back, terminator included
const size_t ReadBufferSize = 1024;
}

nIniPrefServer::nIniPrefServer()
{
}

nIniPrefServer::~nIniPrefServer()
{
}

bool nIniPrefServer::Open()
{
    // the ini file needs no open state and no names
    return true;
}

void nIniPrefServer::Close()
{
}

nString nIniPrefServer::OsFileName() const
{
    return nFileServer2::Instance()->ManglePath(this->fileName);
}

bool nIniPrefServer::WriteGeneric(const nString& key, const nString& value)
{
    n_assert(!this->fileName.IsEmpty());
    n_assert(!key.IsEmpty());
    return platform::WritePrivateProfileString(this->section.Get(), key.Get(), value.Get(),
                                               this->OsFileName().Get());
}

// An absent key reads as defaultValue. The length returned sets the string size, so a value is
// limited to the buffer, terminator included.
nString nIniPrefServer::ReadGeneric(const nString& key)
{
    n_assert(!this->fileName.IsEmpty());
    n_assert(!key.IsEmpty());
    char buffer[ReadBufferSize];
    const size_t len = platform::GetPrivateProfileString(this->section.Get(), key.Get(), this->defaultValue.Get(),
                                                         buffer, sizeof(buffer), this->OsFileName().Get());
    nString result;
    result.Set(buffer, int(len));
    return result;
}

// Existence means a non-empty read: an absent key counts as present when defaultValue is
// non-empty, and a key stored with an empty value counts as absent.
bool nIniPrefServer::KeyExists(const nString& key)
{
    return this->ReadGeneric(key).Length() > 0;
}

//------------------------------------------------------------------------------
//  nFileServer2 (placeholder until the file system is built)
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "file/nfile.h"
#include "kernel/nkernelserver.h"
#include "platform/system/folders.h"

N_IMPLEMENT_CLASS(nFileServer2, "nroot")

nFileServer2* nFileServer2::Singleton = nullptr;

nFileServer2::nFileServer2()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nFileServer2::~nFileServer2()
{
    n_assert(0 != Singleton);
    Singleton = nullptr;
}

nFileServer2* nFileServer2::Instance()
{
    n_assert(Singleton);
    return Singleton;
}

nString nFileServer2::ManglePath(const nString& pathName) const
{
    nString path = pathName;
    path.ReplaceChar('\\', '/');
    path.StripTrailingSlash();
    return path;
}

bool nFileServer2::MakePath(const nString& path)
{
    nString osPath = this->ManglePath(path);
    if (osPath.IsEmpty())
    {
        return false;
    }
    return platform::MakeFolders(osPath.Get());
}

bool nFileServer2::FileExists(const nString& pathName) const
{
    n_assert(pathName.IsValid());
    nFile* file = this->NewFileObject();
    bool exists = file->Exists(pathName);
    file->Release();
    return exists;
}

nFile* nFileServer2::NewFileObject() const
{
    nFile* result = new nFile;
    n_assert(result != 0);
    return result;
}

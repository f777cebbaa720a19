//------------------------------------------------------------------------------
//  nWin32Wrapper
//------------------------------------------------------------------------------
#include "kernel/nwin32wrapper.h"
#include "platform/system/folders.h"

nWin32Wrapper* nWin32Wrapper::Singleton = nullptr;

nWin32Wrapper::nWin32Wrapper()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nWin32Wrapper::~nWin32Wrapper()
{
    n_assert(Singleton);
    Singleton = nullptr;
}

nWin32Wrapper* nWin32Wrapper::Instance()
{
    n_assert(Singleton);
    return Singleton;
}

int nWin32Wrapper::SHGetFolderPath(int folder, char* path, size_t pathSize)
{
    n_assert(path);
    return platform::GetFolderPath(folder, path, pathSize);
}

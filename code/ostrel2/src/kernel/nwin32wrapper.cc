//------------------------------------------------------------------------------
//  nWin32Wrapper
//------------------------------------------------------------------------------
#include "kernel/nwin32wrapper.h"
#include "platform/system/folders.h"

// Forwards the folder-path query to platform::GetFolderPath and returns its status unchanged;
// nWin32LogHandler::Open compares that status with platform::FOLDER_OK before it builds the log
// path.
N_IMPLEMENT_SINGLETON(nWin32Wrapper)

nWin32Wrapper::nWin32Wrapper()
{
    N_SINGLETON_CONSTRUCT(nWin32Wrapper);
}

nWin32Wrapper::~nWin32Wrapper()
{
    N_SINGLETON_DESTRUCT(nWin32Wrapper);
}


int nWin32Wrapper::SHGetFolderPath(int folder, char* path, size_t pathSize)
{
    n_assert(path);
    return platform::GetFolderPath(folder, path, pathSize);
}

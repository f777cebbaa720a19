#ifndef N_WIN32WRAPPER_H
#define N_WIN32WRAPPER_H
//------------------------------------------------------------------------------
//  nWin32Wrapper: the system's known-folder lookup, owned by the kernel.
//  Folder ids are the platform's CSIDL_* values (platform/system/folders.h).
//------------------------------------------------------------------------------
#include "kernel/nsingleton.h"
#include "kernel/ntypes.h"

#include <cstddef>

class nWin32Wrapper
{
    N_DECLARE_SINGLETON(nWin32Wrapper)
public:
    nWin32Wrapper();
    ~nWin32Wrapper();

    /// writes the folder's absolute path (forward slashes, no trailing
    /// slash) into the buffer; CSIDL_FLAG_CREATE in the id creates a missing
    /// folder; answers platform::FOLDER_OK or platform::FOLDER_FAILED
    int SHGetFolderPath(int folder, char* path, size_t pathSize);

private:
};

#endif

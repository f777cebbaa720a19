#ifndef N_OPKARCHIVEHANDLE_H
#define N_OPKARCHIVEHANDLE_H
//------------------------------------------------------------------------------
//  nOpkArchiveHandle: a plain file on an archive that can also read at a
//  given offset without moving or using the shared file position, so
//  several threads can read through one handle at once.
//------------------------------------------------------------------------------
#include "file/nfile.h"

#include <cstdint>

class nOpkArchiveHandle : public nFile
{
public:
    nOpkArchiveHandle() {}
    /// count bytes from the absolute offset; the bytes actually read (short
    /// at the end of the file, 0 on an error)
    int ReadAt(void* buffer, int count, uint offset) const;
    /// the size in bytes without the 32-bit cut of GetSize(); -1 on error
    int64_t GetFullSize() const;

protected:
    ~nOpkArchiveHandle() override {}
};

#endif

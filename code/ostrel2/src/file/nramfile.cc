//------------------------------------------------------------------------------
//  nRamFile
//------------------------------------------------------------------------------
#include "file/nramfile.h"
#include "kernel/nkernelserver.h"
#include "kernel/nsharedmemory.h"

#include <climits>
#include <cstring>

namespace
{
// Kernel namespace folder under which the named memory blocks live.
const char* const MemoryPath = "/usr/share/memory";
}

nRamFile::nRamFile() : isDiskFile(false), filePos(0)
{
}

nRamFile::~nRamFile()
{
    // nFile's destructor would close a descriptor a block never had
    if (this->isOpen)
    {
        this->Close();
    }
}

// Only the file name part counts, so "/x/save.dat" and "save.dat" both map to the block
// "/usr/share/memory/save.dat".
nString nRamFile::BlockPath(const nString& fileName)
{
    nString path(MemoryPath);
    path.Append("/");
    path.Append(fileName.FileNamePart());
    return path;
}

bool nRamFile::Exists(const nString& fileName) const
{
    n_assert(fileName.IsValid());
    // True when any kernel object already sits at the block path or when the disk file exists.
    return (nullptr != nKernelServer::Instance()->Lookup(BlockPath(fileName).Get())) || nFile::Exists(fileName);
}

// Prefers a memory block named after the file, creating it when no object holds that path. It
// falls back to the disk file when the name has no file part, another kind of object holds the
// path, or neither read nor write mode could be opened on the block. A block already open
// elsewhere makes Open fail without trying the disk.
bool nRamFile::Open(const nString& fileName, const nString& accessMode)
{
    n_assert(!this->isOpen);
    n_assert(fileName.IsValid());
    n_assert(accessMode.IsValid());
    nKernelServer* ks = nKernelServer::Instance();
    this->filePos = 0;
    nSharedMemory* mem = nullptr;
    bool created = false;
    if (fileName.FileNamePart().IsValid())
    {
        const nString path = BlockPath(fileName);
        nRoot* obj = ks->Lookup(path.Get());
        if (obj && obj->IsA("nsharedmemory"))
        {
            mem = static_cast<nSharedMemory*>(obj);
            if (mem->IsOpen())
            {
                // reopening would pull the block from under the other file
                ks->Print("nRamFile::Open(): block '%s' is in use by another file!\n", path.Get());
                return false;
            }
        }
        else if (!obj)
        {
            mem = static_cast<nSharedMemory*>(ks->NewNoFail("nsharedmemory", path.Get()));
            created = (nullptr != mem);
        }
    }
    if (mem)
    {
        if (accessMode.ContainsCharFromSet("rR"))
        {
            mem->OpenRead();
        }
        if (accessMode.ContainsCharFromSet("wW"))
        {
            mem->OpenWrite();
        }
        if (mem->IsOpen())
        {
            this->refSharedMemory = mem;
            this->isDiskFile = false;
            this->isOpen = true;
            return true;
        }
        // a block someone else made stays theirs
        if (created)
        {
            mem->Release();
        }
    }
    this->refSharedMemory.invalidate();
    if (!nFile::Open(fileName, accessMode))
    {
        return false;
    }
    this->isDiskFile = true;
    return true;
}

void nRamFile::Close()
{
    // On the disk path nFile::Close clears isOpen; the block path has to clear it itself.
    n_assert(this->isOpen);
    if (this->isDiskFile)
    {
        nFile::Close();
        this->isDiskFile = false;
    }
    else
    {
        // the block may have been destroyed meanwhile
        if (this->refSharedMemory.isvalid() && this->refSharedMemory->IsOpen())
        {
            this->refSharedMemory->Close();
        }
        this->refSharedMemory.invalidate();
        this->isOpen = false;
    }
    this->filePos = 0;
}

bool nRamFile::OpenReplacement(const nString& fileName)
{
    this->refSharedMemory.invalidate();
    this->isDiskFile = nFile::OpenReplacement(fileName);
    return this->isDiskFile;
}

bool nRamFile::CommitReplacement(ReplacementSync sync)
{
    // Afterwards the object no longer counts as disk-backed, and its position starts again at 0.
    const bool ok = nFile::CommitReplacement(sync);
    this->isDiskFile = false;
    this->filePos = 0;
    return ok;
}

int nRamFile::Write(const void* buffer, int numBytes)
{
    n_assert(this->isOpen);
    if (numBytes <= 0)
    {
        return 0;
    }
    n_assert(buffer);
    if (this->isDiskFile)
    {
        return nFile::Write(buffer, numBytes);
    }
    if (!this->refSharedMemory.isvalid())
    {
        return 0;
    }
    nSharedMemory* mem = this->refSharedMemory.get();
    // a block opened for reading takes nothing; nor does a range past int
    if (!mem->IsWriteMode() || numBytes > INT_MAX - this->filePos)
    {
        return 0;
    }
    const int last = this->filePos + numBytes - 1;
    // Capacity doubles until the range fits: with 1024 bytes and a write ending at byte 2999 it
    // grows to 2048, then 4096. Past INT_MAX / 2 it jumps straight to INT_MAX.
    while (!mem->Writable(this->filePos, last))
    {
        const int cap = mem->Capacity();
        mem->SetCapacity(cap > INT_MAX / 2 ? INT_MAX : cap * 2);
    }
    mem->Write(buffer, this->filePos, last);
    this->filePos += numBytes;
    return numBytes;
}

int nRamFile::Read(void* buffer, int numBytes)
{
    n_assert(this->isOpen);
    if (numBytes <= 0)
    {
        return 0;
    }
    n_assert(buffer);
    if (this->isDiskFile)
    {
        return nFile::Read(buffer, numBytes);
    }
    if (!this->refSharedMemory.isvalid())
    {
        return 0;
    }
    nSharedMemory* mem = this->refSharedMemory.get();
    if (this->filePos >= mem->Size())
    {
        return 0;
    }
    // Reads are clipped to the block's size: at position 90 of 100 bytes, a request for 50 returns
    // 10.
    const int num = n_min(numBytes, mem->Size() - this->filePos);
    // The block's own read buffer receives the range first, grown to fit if needed; the bytes are
    // then copied out to the caller.
    if (mem->ReadBufferCapacity() < num)
    {
        mem->SetReadBufferCapacity(num);
    }
    mem->Read(this->filePos, this->filePos + num - 1);
    memcpy(buffer, mem->GetReadBuffer(), size_t(num));
    this->filePos += num;
    return num;
}

int nRamFile::Tell() const
{
    n_assert(this->isOpen);
    return this->isDiskFile ? nFile::Tell() : this->filePos;
}

bool nRamFile::Seek(int byteOffset, nSeekType origin)
{
    n_assert(this->isOpen);
    if (this->isDiskFile)
    {
        return nFile::Seek(byteOffset, origin);
    }
    // Positions are computed in 64 bits and clamped to 0..size, so a seek on a block never fails.
    // END counts backwards: an offset of 10 on 100 bytes gives 90, and -10 clamps to 100.
    const long long size = this->GetSize();
    long long pos = this->filePos;
    switch (origin)
    {
    case CURRENT:
        pos += byteOffset;
        break;
    case START:
        pos = byteOffset;
        break;
    case END:
        pos = size - byteOffset;
        break;
    }
    this->filePos = int(n_max(0LL, n_min(pos, size)));
    return true;
}

bool nRamFile::Eof() const
{
    n_assert(this->isOpen);
    return this->isDiskFile ? nFile::Eof() : this->filePos >= this->GetSize();
}

int nRamFile::GetSize() const
{
    n_assert(this->isOpen);
    if (this->isDiskFile)
    {
        return nFile::GetSize();
    }
    return this->refSharedMemory.isvalid() ? this->refSharedMemory->Size() : 0;
}

nFileTime nRamFile::GetLastWriteTime() const
{
    n_assert(this->isOpen);
    // Memory blocks carry no write time and report 0.
    return this->isDiskFile ? nFile::GetLastWriteTime() : 0;
}

int nRamFile::AppendFile(nFile* other)
{
    return nFile::AppendFile(other);
}

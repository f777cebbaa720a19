//------------------------------------------------------------------------------
//  nSharedMemory over the platform's named shared memory.
//------------------------------------------------------------------------------
#include "kernel/nsharedmemory.h"
#include "kernel/nkernelserver.h"
#include "platform/system/lockbyte.h"

#include <cstdlib>
#include <cstring>

N_IMPLEMENT_CLASS(nSharedMemory, "nroot")

namespace
{
// Readable refuses any range longer than the read buffer, so reads of more than 1024 bytes need
// SetReadBufferCapacity first.
const int InitialReadBufferCapacity = 1024;
// The header starts with the byte given to platform::LockByte, then the capacity int at offset 1
// and the size int at offset 5. These offsets are not int-aligned, which is why they are copied
// with memcpy.
const int CapacityOffset = 1;
const int SizeOffset = 5;
}

// The read buffer is allocated at once, so Read always has somewhere to copy to; capacity and size
// stay 0 until a block is opened.
nSharedMemory::nSharedMemory() :
    readBuffer(nullptr),
    readBufferCapacity(InitialReadBufferCapacity),
    capacity(0),
    size(0),
    isOpen(false),
    writeMode(false)
{
    this->readBuffer = static_cast<uchar*>(malloc(size_t(this->readBufferCapacity)));
    n_assert2(this->readBuffer, "out of memory");
}

nSharedMemory::~nSharedMemory()
{
    // a reader must free the lock for the other processes; an unfinished
    // write is not published
    if (this->isOpen && !this->writeMode)
    {
        this->Close();
    }
    this->isOpen = false;
    this->DropMapping();
    free(this->readBuffer);
    this->readBuffer = nullptr;
}

//------------------------------------------------------------------------------
void nSharedMemory::DropMapping()
{
    if (this->published.IsOpen())
    {
        // the platform removes the name when its last user lets go
        this->published.Close();
        this->capacity = 0;
        this->size = 0;
    }
}

// A reader is closed first, which releases its header lock. A block this object published earlier
// is let go, so Close creates the name afresh. Capacity is then taken from the cleared write
// buffer.
void nSharedMemory::OpenWrite()
{
    if (this->isOpen && !this->writeMode)
    {
        this->Close();
    }
    // a write still open starts over: it was never published
    this->isOpen = false;
    this->DropMapping();
    this->writeBuffer.Clear();
    this->capacity = this->writeBuffer.GetCapacity();
    this->size = 0;
    this->writeMode = true;
    this->isOpen = true;
}

// The header lock taken here is held for as long as the block stays open for reading, and only
// Close releases it. A header is rejected when its size is negative, larger than the mapped body,
// or above its capacity. For example, a view with 100 body bytes and a size of 120 fails.
bool nSharedMemory::OpenRead()
{
    n_assert2(!this->isOpen, "close the block before opening it again");
    nKernelServer* ks = nKernelServer::Instance();
    if (!this->view.Open(this->GetName()))
    {
        ks->Print("Failed to open file mapping (Error: %d).\n", this->view.LastError());
        return false;
    }
    if (this->view.Size() < size_t(HeaderSize))
    {
        ks->Print("Failed to map view of file (Error: %d).\n", 0);
        this->view.Close();
        return false;
    }
    uchar* header = this->MapHeader();
    platform::LockByte(header);
    int cap;
    int num;
    memcpy(&cap, header + CapacityOffset, sizeof(int));
    memcpy(&num, header + SizeOffset, sizeof(int));
    // the header may come from another process: its size must fit the view
    const size_t room = this->view.Size() - size_t(HeaderSize);
    if (num < 0 || size_t(num) > room || cap < num)
    {
        platform::UnlockByte(header);
        this->view.Close();
        ks->Print("nSharedMemory: broken block header in '%s'.\n", this->GetName());
        return false;
    }
    this->capacity = cap;
    this->size = num;
    this->writeMode = false;
    this->isOpen = true;
    return true;
}

// In write mode nothing is published when no byte was written; a reader unlocks the header before
// it unmaps the view.
void nSharedMemory::Close()
{
    n_assert2(this->isOpen, "closing a block that is not open");
    this->isOpen = false;
    if (this->writeMode)
    {
        this->writeMode = false;
        if (this->size > 0)
        {
            this->Publish();
        }
        return;
    }
    platform::UnlockByte(this->MapHeader());
    this->view.Close();
}

// The mapping holds the header plus size bytes, not capacity bytes, but the header records both.
// With capacity 1024 and 10 bytes written, the mapping is HeaderSize + 10 and the header says 1024
// and 10. A failed Create only prints, and nothing is published.
void nSharedMemory::Publish()
{
    n_assert(!this->published.IsOpen());
    if (!this->published.Create(this->GetName(), size_t(HeaderSize) + size_t(this->size)))
    {
        nKernelServer::Instance()->Print("Failed to create file mapping (Error: %d).\n",
                                         this->published.LastError());
        return;
    }
    // another process may publish the same name: write under its lock
    uchar* header = this->published.Data();
    platform::LockByte(header);
    memcpy(header + CapacityOffset, &this->capacity, sizeof(int));
    memcpy(header + SizeOffset, &this->size, sizeof(int));
    memcpy(header + HeaderSize, this->writeBuffer.GetData(), size_t(this->size));
    platform::UnlockByte(header);
}

//------------------------------------------------------------------------------
bool nSharedMemory::Writable(int start, int end) const
{
    // The end is inclusive, so a capacity of 1024 allows indices 0 to 1023.
    return this->isOpen && this->writeMode && (0 <= start) && (start <= end) && (end <= this->capacity - 1);
}

// Bounded by the bytes written or read, not by capacity, and in either mode. With a size of 10,
// Read(0, 9) passes and Read(5, 10) fails.
bool nSharedMemory::Readable(int start, int end) const
{
    return this->isOpen && (0 <= start) && (start <= end) && (end <= this->size - 1) &&
           (end - start + 1 <= this->readBufferCapacity);
}

void nSharedMemory::Write(const void* data, int start, int end)
{
    n_assert(data);
    n_assert(this->Writable(start, end));
    this->writeBuffer.Set(data, start, end);
    // Size follows the highest byte written. Writing 5..9 into an empty block gives size 10, and
    // bytes 0..4 are whatever the write buffer holds.
    if (end >= this->size)
    {
        this->size = end + 1;
    }
}

void nSharedMemory::Read(int start, int end)
{
    n_assert(this->Readable(start, end));
    // Both branches copy to the start of the read buffer, not to offset start.
    if (this->writeMode)
    {
        this->writeBuffer.Get(this->readBuffer, start, end);
    }
    else
    {
        memcpy(this->readBuffer, this->MapBody() + start, size_t(end - start + 1));
    }
}

void nSharedMemory::SetCapacity(int n)
{
    n_assert(n > 0);
    n_assert(this->isOpen && this->writeMode && this->capacity >= 1);
    this->writeBuffer.Reserve(n);
    // The capacity becomes whatever the write buffer reports, which can be more than n.
    this->capacity = this->writeBuffer.GetCapacity();
}

void nSharedMemory::SetReadBufferCapacity(int n)
{
    n_assert(n > 0);
    // A new buffer is taken before the old one is freed; the old contents are not kept.
    uchar* buffer = static_cast<uchar*>(malloc(size_t(n)));
    n_assert2(buffer, "out of memory");
    free(this->readBuffer);
    this->readBuffer = buffer;
    this->readBufferCapacity = n;
}

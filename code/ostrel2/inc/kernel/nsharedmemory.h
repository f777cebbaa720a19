#ifndef N_SHAREDMEMORY_H
#define N_SHAREDMEMORY_H
//------------------------------------------------------------------------------
//  nSharedMemory: a block of bytes that one process writes and then
//  publishes under the object's own name as system-wide shared memory,
//  where this or another process can read it.
//
//  Writing fills a private buffer; Close() publishes it. The published
//  mapping stays held by the object until it is reopened for writing or
//  destroyed, so the data stays readable by name meanwhile. A reader maps
//  the published block and holds its lock from OpenRead() to Close().
//
//  The mapping (native byte order, no padding):
//
//      offset 0   u8   lock byte, 0 when free
//      offset 1   i32  capacity of the writer's buffer when it published
//      offset 5   i32  size: the number of valid data bytes
//      offset 9   size bytes of data
//
//  The lock is a spin lock across processes: a writer publishing a name
//  that a reader holds open waits until that reader closes, also inside
//  one thread, so a reader must close before the same name is published
//  again.
//------------------------------------------------------------------------------
#include "file/nbuffer.h"
#include "kernel/nroot.h"
#include "platform/system/sharedmemory.h"

class nSharedMemory : public nRoot
{
public:
    /// bytes of the mapping's header before the data
    enum { HeaderSize = 9 };

    nSharedMemory();

    /// starts a new block in write mode with an empty buffer of 4096 bytes;
    /// what was published before is dropped
    void OpenWrite();
    /// opens the published block of this name for reading; false, with a
    /// message, when no one publishes it
    bool OpenRead();
    /// write mode: publishes the block; read mode: frees the lock
    void Close();

    /// copies end - start + 1 bytes into the block at start
    void Write(const void* data, int start, int end);
    /// copies bytes start ... end into the read buffer
    void Read(int start, int end);
    /// grows the write buffer to at least n bytes
    void SetCapacity(int n);
    /// replaces the read buffer by one of n bytes
    void SetReadBufferCapacity(int n);

    /// open in write mode and 0 <= start <= end <= capacity - 1
    bool Writable(int start, int end) const;
    /// open, 0 <= start <= end <= size - 1, and the read buffer holds it
    bool Readable(int start, int end) const;

    bool IsOpen() const { return this->isOpen; }
    bool IsWriteMode() const { return this->writeMode; }
    /// a block this object published is still held
    bool IsPublished() const { return this->published.IsOpen(); }
    int Capacity() const { return this->capacity; }
    int Size() const { return this->size; }
    int ReadBufferCapacity() const { return this->readBufferCapacity; }
    const uchar* GetReadBuffer() const { return this->readBuffer; }

protected:
    ~nSharedMemory() override;

private:
    /// creates the mapping and copies the write buffer into it
    void Publish();
    void DropMapping();
    /// the mapping read from: header and data
    uchar* MapHeader() const { return this->view.Data(); }
    uchar* MapBody() const { return this->view.Data() + HeaderSize; }

    nBuffer writeBuffer;
    uchar* readBuffer;
    int readBufferCapacity;
    int capacity;
    int size;
    /// the block this object published, held until reopened or destroyed
    platform::SharedMemory published;
    /// the block mapped by OpenRead() until Close()
    platform::SharedMemory view;
    bool isOpen;
    bool writeMode;
};

#endif

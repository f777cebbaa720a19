#ifndef N_BUFFER_H
#define N_BUFFER_H
//------------------------------------------------------------------------------
//  nBuffer: a growable byte block.
//
//  Starts with 4096 bytes. Set() and Get() work on inclusive index ranges
//  inside the allocated capacity; Set() never grows the block, callers
//  Reserve() first. The size is one past the highest byte ever set.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

class nBuffer
{
public:
    enum { InitialCapacity = 4096 };

    nBuffer();
    ~nBuffer();

    /// a fresh block of the initial capacity, size 0
    void Clear();
    /// grows the block to exactly newSize bytes when it is smaller
    void Reserve(int newSize);
    /// copies endIndex - startIndex + 1 bytes into the block at startIndex
    void Set(const void* data, int startIndex, int endIndex);
    /// copies endIndex - startIndex + 1 bytes out of the block
    void Get(void* data, int startIndex, int endIndex) const;
    /// 0 <= startIndex <= endIndex <= capacity - 1
    bool ValidRange(int startIndex, int endIndex) const;

    int GetSize() const { return this->size; }
    int GetCapacity() const { return this->capacity; }
    const uchar* GetData() const { return this->data; }

private:
    nBuffer(const nBuffer&) = delete;
    nBuffer& operator=(const nBuffer&) = delete;

    /// overlapping ranges allowed
    static void Copy(void* a, const void* b, int size);

    uchar* data;
    int capacity;
    int size;
};

#endif

//------------------------------------------------------------------------------
//  nBuffer
//------------------------------------------------------------------------------
#include "file/nbuffer.h"

#include <cstdlib>
#include <cstring>

// The first block is allocated at once, so data is never null while the buffer exists.
nBuffer::nBuffer() : data(nullptr), capacity(InitialCapacity), size(0)
{
    void* result = malloc(InitialCapacity);
    n_assert(result != 0);
    this->data = static_cast<uchar*>(result);
}

nBuffer::~nBuffer()
{
    free(this->data);
}

// Frees any grown block and starts over at InitialCapacity, so Clear() also gives back memory.
void nBuffer::Clear()
{
    free(this->data);
    void* result = malloc(InitialCapacity);
    n_assert(result != 0);
    this->data = static_cast<uchar*>(result);
    this->capacity = InitialCapacity;
    this->size = 0;
}

// Grows to exactly newSize and never shrinks. Only the first size bytes are carried over; bytes
// between size and the old capacity are not kept.
void nBuffer::Reserve(int newSize)
{
    n_assert(newSize >= 0);
    if (newSize > this->capacity)
    {
        const int cap = newSize;
        n_assert(cap > 0);
        uchar* block = static_cast<uchar*>(malloc(size_t(cap)));
        n_assert(block != 0);
        if (this->size > 0)
        {
            Copy(block, this->data, this->size);
        }
        free(this->data);
        this->data = block;
        this->capacity = cap;
    }
}

bool nBuffer::ValidRange(int startIndex, int endIndex) const
{
    n_assert(capacity > 0);
    // The range is inclusive and checked against capacity, not size: with a capacity of 64,
    // indices 0 to 63 are valid.
    return (0 <= startIndex) && (startIndex <= endIndex) && (endIndex <= this->capacity - 1);
}

void nBuffer::Set(const void* data, int startIndex, int endIndex)
{
    n_assert(data != 0);
    n_assert(ValidRange(startIndex, endIndex));
    // The end index is inclusive, so end - start + 1 bytes are copied.
    Copy(this->data + startIndex, data, endIndex - startIndex + 1);
    if (endIndex + 1 > this->size)
    {
        // size becomes the highest written index plus one. Writing 10..19 into an empty buffer
        // makes size 20 and leaves bytes 0..9 unwritten.
        this->size = endIndex + 1;
    }
}

void nBuffer::Get(void* data, int startIndex, int endIndex) const
{
    n_assert(data != 0);
    n_assert(ValidRange(startIndex, endIndex));
    Copy(data, this->data + startIndex, endIndex - startIndex + 1);
}

void nBuffer::Copy(void* a, const void* b, int size)
{
    n_assert(a != 0);
    n_assert(b != 0);
    // The count must be positive, so a zero-length copy asserts.
    n_assert(size > 0);
    // memmove allows source and target to overlap.
    memmove(a, b, size_t(size));
}

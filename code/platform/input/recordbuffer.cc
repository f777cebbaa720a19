/*
 * Keeps one device object's records in a fixed ring: Push appends after the newest record until
 * the ring is full, and Read copies from the oldest onward, removing them unless asked to peek.
 */
#include "platform/input/recordbuffer.h"

namespace platform
{
namespace input
{
void RecordBuffer::SetCapacity(uint32_t capacity)
{
    this->ring.assign(capacity, DIDEVICEOBJECTDATA());
    this->Clear();
}

void RecordBuffer::Clear()
{
    this->first = 0;
    this->count = 0;
    this->overflow = false;
}

bool RecordBuffer::Push(const DIDEVICEOBJECTDATA& record)
{
    const uint32_t capacity = this->Capacity();
    if (this->count == capacity)
    {
        this->overflow = true;
        return false;
    }
    // first and count are both below capacity here, so one subtraction wraps the slot: capacity 4,
    // first 3, count 2 gives 5, then 1.
    uint32_t slot = this->first + this->count;
    if (slot >= capacity)
    {
        slot -= capacity;
    }
    this->ring[slot] = record;
    this->count++;
    return true;
}

uint32_t RecordBuffer::Read(DIDEVICEOBJECTDATA* out, uint32_t max, bool peek, bool* overflowed)
{
    const uint32_t capacity = this->Capacity();
    const uint32_t n = max < this->count ? max : this->count;
    if (out)
    {
        uint32_t slot = this->first;
        for (uint32_t i = 0; i < n; i++)
        {
            out[i] = this->ring[slot];
            if (++slot == capacity)
            {
                slot = 0;
            }
        }
    }
    *overflowed = this->overflow;
    if (!peek)
    {
        this->count -= n;
        // An emptied ring restarts at 0, which also keeps capacity 0 from reaching the modulo.
        this->first = this->count == 0 ? 0 : (this->first + n) % capacity;
        this->overflow = false;
    }
    return n;
}
}
}

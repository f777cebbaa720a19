#ifndef PLATFORM_INPUT_RECORDBUFFER_H
#define PLATFORM_INPUT_RECORDBUFFER_H
//------------------------------------------------------------------------------
//  The buffered records of one device object: a ring of a fixed capacity.
//  A record that finds the ring full is dropped and marks the overflow,
//  which the next read reports and clears; the records already buffered
//  stay (the oldest input is kept).
//------------------------------------------------------------------------------
#include "platform/input/dinput.h"

#include <cstdint>
#include <vector>

namespace platform
{
namespace input
{
class RecordBuffer
{
public:
    /// empties the ring and gives it room for `capacity` records (0: none
    /// are kept)
    void SetCapacity(uint32_t capacity);
    uint32_t Capacity() const { return uint32_t(this->ring.size()); }
    uint32_t Count() const { return this->count; }

    /// false (and the overflow marked) when the ring is full
    bool Push(const DIDEVICEOBJECTDATA& record);
    /// Copies up to `max` of the oldest records to `out` (null: copies
    /// nothing) and, unless `peek`, removes them and clears the overflow.
    /// Returns the number taken; *overflowed tells whether records were
    /// dropped since the last read.
    uint32_t Read(DIDEVICEOBJECTDATA* out, uint32_t max, bool peek, bool* overflowed);
    void Clear();

private:
    std::vector<DIDEVICEOBJECTDATA> ring;
    uint32_t first = 0;
    uint32_t count = 0;
    bool overflow = false;
};
}
}
#endif

#ifndef BENCH_SUPPORT_HEAPCOUNT_H
#define BENCH_SUPPORT_HEAPCOUNT_H
//------------------------------------------------------------------------------
//  Replaces every allocation operator of the program (the engine's own set
//  then stays out of the link) so that a benchmark can count what a frame
//  allocates. Include it in exactly one file of a benchmark program.
//------------------------------------------------------------------------------
#include <atomic>
#include <cstdlib>
#include <new>

namespace heapcount
{
/// heap allocations through operator new since the program started
inline std::atomic<long>& Allocations()
{
    static std::atomic<long> count(0);
    return count;
}

inline void* Counted(std::size_t size)
{
    Allocations().fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}

void* operator new(std::size_t size)
{
    return heapcount::Counted(size);
}

void* operator new[](std::size_t size)
{
    return heapcount::Counted(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return heapcount::Counted(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return heapcount::Counted(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
#endif

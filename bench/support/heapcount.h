#ifndef BENCH_SUPPORT_HEAPCOUNT_H
#define BENCH_SUPPORT_HEAPCOUNT_H
//------------------------------------------------------------------------------
//  Counts every heap allocation of the program: malloc, calloc and realloc
//  (the C libraries' too, ODE's and SQLite's) and operator new, the
//  over-aligned forms included (the engine's own set then stays out of the
//  link). Include it in exactly one file of a benchmark program.
//
//  Under AddressSanitizer, which owns malloc, only operator new is counted.
//------------------------------------------------------------------------------
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

namespace heapcount
{
/// heap allocations since the program started
inline std::atomic<long>& Allocations()
{
    static std::atomic<long> count(0);
    return count;
}

inline void Count()
{
    Allocations().fetch_add(1, std::memory_order_relaxed);
}

/// heap allocations per call of f over n calls, after a warm-up call
inline double Per(const std::function<void()>& f, int n)
{
    f();
    const long before = Allocations().load();
    for (int i = 0; i < n; i++)
    {
        f();
    }
    return double(Allocations().load() - before) / double(n);
}

inline void* New(std::size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    Count();
#endif
    // malloc counts it
    return std::malloc(size ? size : 1);
}
}

#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t num, size_t size);
void* __libc_realloc(void* p, size_t size);

void* malloc(size_t size) noexcept
{
    heapcount::Count();
    return __libc_malloc(size);
}

void* calloc(size_t num, size_t size) noexcept
{
    heapcount::Count();
    return __libc_calloc(num, size);
}

void* realloc(void* p, size_t size) noexcept
{
    heapcount::Count();
    return __libc_realloc(p, size);
}
}
#endif

void* operator new(std::size_t size)
{
    return heapcount::New(size);
}

void* operator new[](std::size_t size)
{
    return heapcount::New(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return heapcount::New(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return heapcount::New(size);
}

// over-aligned types: aligned_alloc does not go through malloc, so counted here
void* operator new(std::size_t size, std::align_val_t align)
{
    heapcount::Count();
    const std::size_t alignment = static_cast<std::size_t>(align);
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    void* p = std::aligned_alloc(alignment, rounded ? rounded : alignment);
    if (!p)
    {
        throw std::bad_alloc();
    }
    return p;
}

void* operator new[](std::size_t size, std::align_val_t align)
{
    return operator new(size, align);
}

void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    try
    {
        return operator new(size, align);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    try
    {
        return operator new(size, align);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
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

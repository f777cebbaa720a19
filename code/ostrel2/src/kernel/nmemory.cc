//------------------------------------------------------------------------------
//  The program's allocation operators: the runtime heap, with a null result
//  when it is exhausted.
//------------------------------------------------------------------------------
#include <cstdlib>
#include <new>

void* operator new(size_t size)
{
    // A zero-size request is raised to one byte so the result is a distinct pointer; a failed
    // malloc comes back as null instead of throwing.
    return malloc(size ? size : 1);
}

void* operator new[](size_t size)
{
    return malloc(size ? size : 1);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms behave exactly like the plain ones.
    return malloc(size ? size : 1);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return malloc(size ? size : 1);
}

void operator delete(void* p) noexcept
{
    free(p);
}

void operator delete[](void* p) noexcept
{
    free(p);
}

void operator delete(void* p, size_t) noexcept
{
    // The sized forms ignore the size, since free needs only the pointer.
    free(p);
}

void operator delete[](void* p, size_t) noexcept
{
    free(p);
}

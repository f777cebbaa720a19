#ifndef FOUNDATION_PTR_H
#define FOUNDATION_PTR_H
//------------------------------------------------------------------------------
//  Ptr
//
//  Counted pointer to a framework object: a non-null Ptr owns one reference.
//  Reading through a null Ptr is a programming error and ends the program;
//  test with isvalid() first where null is expected.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

template <class TYPE>
class Ptr
{
public:
    Ptr() : ptr(0) {}
    Ptr(TYPE* p) : ptr(p)
    {
        if (this->ptr)
        {
            this->ptr->AddRef();
        }
    }
    Ptr(const Ptr<TYPE>& p) : ptr(p.ptr)
    {
        if (this->ptr)
        {
            this->ptr->AddRef();
        }
    }
    /// takes the reference: no count changes hands
    Ptr(Ptr<TYPE>&& p) noexcept : ptr(p.ptr) { p.ptr = 0; }
    ~Ptr()
    {
        if (this->ptr)
        {
            this->ptr->Release();
            this->ptr = 0;
        }
    }

    // The new object gets its reference before the old one loses its own,
    // so assigning the object already held cannot delete it.
    Ptr<TYPE>& operator=(TYPE* rhs)
    {
        if (rhs)
        {
            rhs->AddRef();
        }
        TYPE* old = this->ptr;
        this->ptr = rhs;
        if (old)
        {
            old->Release();
        }
        return *this;
    }
    Ptr<TYPE>& operator=(const Ptr<TYPE>& rhs) { return *this = rhs.ptr; }
    Ptr<TYPE>& operator=(Ptr<TYPE>&& rhs) noexcept
    {
        if (this != &rhs)
        {
            TYPE* old = this->ptr;
            this->ptr = rhs.ptr;
            rhs.ptr = 0;
            if (old)
            {
                old->Release();
            }
        }
        return *this;
    }

    bool operator==(const Ptr<TYPE>& rhs) const { return this->ptr == rhs.ptr; }
    bool operator!=(const Ptr<TYPE>& rhs) const { return this->ptr != rhs.ptr; }
    bool operator==(const TYPE* rhs) const { return this->ptr == rhs; }
    bool operator!=(const TYPE* rhs) const { return this->ptr != rhs; }
    // A plain pointer matches these exactly, so a comparison never falls to
    // the built-in one through the conversion below (which would be
    // ambiguous, and asserts on a null Ptr); 0 and nullptr take the above.
    template <class OTHER>
    bool operator==(OTHER* rhs) const
    {
        return this->ptr == rhs;
    }
    template <class OTHER>
    bool operator!=(OTHER* rhs) const
    {
        return this->ptr != rhs;
    }

    TYPE* operator->() const
    {
        n_assert2(this->ptr, "NULL pointer access in Ptr::operator->()!");
        return this->ptr;
    }
    TYPE& operator*() const
    {
        n_assert2(this->ptr, "NULL pointer access in Ptr::operator*()!");
        return *this->ptr;
    }
    operator TYPE*() const
    {
        n_assert2(this->ptr, "NULL pointer access in Ptr::operator TYPE*()!");
        return this->ptr;
    }
    TYPE* get() const
    {
        n_assert2(this->ptr, "NULL pointer access in Ptr::get()!");
        return this->ptr;
    }

    bool isvalid() const { return 0 != this->ptr; }

private:
    TYPE* ptr;
};
#endif

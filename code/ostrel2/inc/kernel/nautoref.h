#ifndef N_AUTOREF_H
#define N_AUTOREF_H
//------------------------------------------------------------------------------
//  nAutoRef: an nRef that finds its target from a stored path the first time
//  it is used, and again after the target died.
//------------------------------------------------------------------------------
#include "kernel/nkernelserver.h"
#include "kernel/nref.h"

#include <cstdlib>

template <class TYPE> class nAutoRef : public nRef<TYPE>
{
public:
    nAutoRef() : path(nullptr) {}
    explicit nAutoRef(const char* p) : path(nullptr) { this->set(p); }
    ~nAutoRef() { free(this->path); }

    nAutoRef<TYPE>& operator=(const char* p)
    {
        this->set(p);
        return *this;
    }

    /// store a new path (null clears it); nothing is resolved yet
    void set(const char* p)
    {
        this->invalidate();
        char* copy = p ? n_string_duplicate(p) : nullptr;
        free(this->path);
        this->path = copy;
    }
    const char* getname() const { return this->path; }

    /// the target, resolving the path when there is none; null when the path
    /// does not resolve
    TYPE* isvalid()
    {
        if (!this->targetObject && this->path)
        {
            nRoot* obj = nKernelServer::Instance()->Lookup(this->path);
            if (obj)
            {
                nRef<TYPE>::set(static_cast<TYPE*>(obj));
            }
        }
        return this->get_unsafe();
    }
    TYPE* get()
    {
        TYPE* obj = this->isvalid();
        if (!obj)
        {
            n_fatal_error("nAutoRef: no target object '%s'!\n", this->path ? this->path : "NOT INITIALIZED");
        }
        return obj;
    }
    TYPE* operator->() { return this->get(); }
    TYPE& operator*() { return *this->get(); }
    operator TYPE*() { return this->get(); }

private:
    nAutoRef(const nAutoRef<TYPE>&) = delete;
    nAutoRef<TYPE>& operator=(const nAutoRef<TYPE>&) = delete;

    char* path;
};

#endif

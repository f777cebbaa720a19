#ifndef N_RPRESOURCEREF_H
#define N_RPRESOURCEREF_H
//------------------------------------------------------------------------------
//  nRpResourceRef: a counted hold on a resource for the value classes of the
//  render path.
//
//  The render path's pieces are copied like values (arrays copy their
//  elements when they grow); every copy of a piece holds the shader,
//  texture or mesh with one reference of its own, and drops it when the
//  copy goes. A resource destroyed by someone else leaves an empty hold.
//------------------------------------------------------------------------------
#include "kernel/nref.h"

template <class TYPE> class nRpResourceRef
{
public:
    nRpResourceRef() {}
    nRpResourceRef(const nRpResourceRef<TYPE>& rhs) { this->Share(rhs.Get()); }
    ~nRpResourceRef() { this->Clear(); }
    nRpResourceRef<TYPE>& operator=(const nRpResourceRef<TYPE>& rhs)
    {
        if (this != &rhs)
        {
            this->Share(rhs.Get());
        }
        return *this;
    }

    /// takes over one reference the caller holds (null clears)
    void Adopt(TYPE* obj)
    {
        this->Clear();
        this->ref = obj;
    }
    /// takes one more reference (null clears)
    void Share(TYPE* obj)
    {
        if (obj)
        {
            obj->AddRef();
        }
        this->Adopt(obj);
    }
    /// drops the reference
    void Clear()
    {
        TYPE* obj = this->ref.get_unsafe();
        this->ref.invalidate();
        if (obj)
        {
            obj->Release();
        }
    }
    /// null when none is held
    TYPE* Get() const { return this->ref.get_unsafe(); }
    bool IsValid() const { return this->ref.isvalid(); }

private:
    nRef<TYPE> ref;
};

#endif

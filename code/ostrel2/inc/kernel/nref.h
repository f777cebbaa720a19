#ifndef N_REF_H
#define N_REF_H
//------------------------------------------------------------------------------
//  nRef: a safe pointer to a reference-counted engine object. It does not
//  change the target's count; the target clears it when it dies. Using an
//  empty nRef is a fatal error.
//------------------------------------------------------------------------------
#include "kernel/nreferenced.h"
#include "util/nnode.h"

/// the part the target sees: a node in its handle list and the pointer to
/// clear
class nRefBase : public nNode
{
public:
    nRefBase() : nNode(nullptr), targetObject(nullptr) {}
    /// called by the dying target: forget it without touching it
    void TargetDied()
    {
        this->targetObject = nullptr;
    }

protected:
    void* targetObject;
};

template <class TYPE> class nRef : public nRefBase
{
public:
    nRef() {}
    nRef(TYPE* obj) { this->set(obj); }
    nRef(const nRef<TYPE>& rhs) : nRefBase() { this->set(rhs.get_unsafe()); }
    ~nRef() { this->invalidate(); }

    nRef<TYPE>& operator=(TYPE* obj)
    {
        this->set(obj);
        return *this;
    }
    nRef<TYPE>& operator=(const nRef<TYPE>& rhs)
    {
        if (this != &rhs)
        {
            this->set(rhs.get_unsafe());
        }
        return *this;
    }

    /// point at a new target (null allowed)
    void set(TYPE* obj)
    {
        this->invalidate();
        this->targetObject = obj;
        if (obj)
        {
            static_cast<nReferenced*>(obj)->AddObjectRef(this);
        }
    }
    /// unlink and clear
    void invalidate()
    {
        if (this->targetObject)
        {
            this->Remove();
            this->targetObject = nullptr;
        }
    }
    bool isvalid() const { return this->targetObject != nullptr; }
    TYPE* get() const
    {
        n_assert2(this->targetObject, "Null pointer access through nRef!");
        return static_cast<TYPE*>(this->targetObject);
    }
    /// the target or null, without the check
    TYPE* get_unsafe() const { return static_cast<TYPE*>(this->targetObject); }
    TYPE* operator->() const { return this->get(); }
    TYPE& operator*() const { return *this->get(); }
    operator TYPE*() const { return this->get(); }
};

#endif

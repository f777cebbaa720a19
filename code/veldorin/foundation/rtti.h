#ifndef FOUNDATION_RTTI_H
#define FOUNDATION_RTTI_H
//------------------------------------------------------------------------------
//  Foundation::Rtti
//
//  The type record of a framework class: its namespace-qualified name and its
//  parent's record. Records are static objects compared by address, so a
//  type test is a walk up the parent chain without any string compare.
//------------------------------------------------------------------------------
#include <new>

#include "util/nstring.h"

namespace Foundation
{
class Rtti
{
public:
    /// the parent may be a record in another file that is not constructed
    /// yet: only its address is kept
    Rtti(const char* className, const Rtti* parentClass);

    const nString& GetName() const { return this->className; }
    const Rtti* GetParent() const { return this->parentClass; }

private:
    Rtti(const Rtti&) = delete;
    Rtti& operator=(const Rtti&) = delete;

    nString className;
    const Rtti* parentClass;
};
}

//------------------------------------------------------------------------------
//  Members every framework class carries. Put the declaration macro first in
//  the class body (it leaves the access at private) and the implementation
//  macro in the class's .cc at global scope with fully qualified names: the
//  macro turns the written name into the record's name, and that name is the
//  one blueprints and the factory use.
//------------------------------------------------------------------------------

/// type record and GetRtti of a class without Create (abstract classes)
#define VL_DECLARE_RTTI(type) \
public: \
    static Foundation::Rtti RTTI; \
    const Foundation::Rtti* GetRtti() const override; \
private:

/// type record, GetRtti and Create
#define VL_DECLARE_CLASS(type) \
public: \
    static Foundation::Rtti RTTI; \
    const Foundation::Rtti* GetRtti() const override; \
    static type* Create(); \
private:

#define VL_IMPLEMENT_RTTI(type, parent) \
    Foundation::Rtti type::RTTI(#type, &parent::RTTI); \
    const Foundation::Rtti* type::GetRtti() const { return &type::RTTI; }

// nothrow so that a failed allocation reaches the assertion instead of
// unwinding through code that has no exception handling
#define VL_IMPLEMENT_CLASS(type, parent) \
    VL_IMPLEMENT_RTTI(type, parent) \
    type* type::Create() \
    { \
        type* result = new (std::nothrow) type; \
        n_assert(result != 0); \
        return result; \
    }
#endif

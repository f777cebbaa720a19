#ifndef FOUNDATION_FACTORY_H
#define FOUNDATION_FACTORY_H
//------------------------------------------------------------------------------
//  Foundation::Factory
//
//  Creates framework objects from their namespace-qualified class name
//  ("Properties::HealthProperty"). Classes register before main runs: every
//  file that includes a creatable class's header registers that class once
//  (see VL_REGISTER_FACTORY), and the framework's class registry file
//  includes all of them, so the factory knows every class as soon as it is
//  linked.
//------------------------------------------------------------------------------
#include "foundation/refcounted.h"
#include "util/narray.h"
#include "util/nstring.h"

namespace Foundation
{
class Factory
{
public:
    typedef RefCounted* (*CreatorFunc)();

    /// built on first use, so registrations from any static initialiser work
    static Factory* Instance();

    /// exact, case-sensitive name compare
    bool Has(const nString& className) const;
    void Add(CreatorFunc creatorFunc, const nString& className);
    /// new object with count 0; the name must be registered
    RefCounted* Create(const nString& className) const;

    int GetNumClasses() const { return this->entries.Size(); }
    const nString& GetClassNameAt(int index) const { return this->entries[index].className; }

private:
    struct Entry
    {
        nString className;
        CreatorFunc creatorFunc = 0;
    };

    Factory();
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    int FindIndex(const nString& className) const;

    nArray<Entry> entries;
};
}

//------------------------------------------------------------------------------
//  Creatable classes: VL_DECLARE_FACTORY in the class body in place of
//  VL_DECLARE_CLASS, VL_IMPLEMENT_FACTORY in the .cc in place of
//  VL_IMPLEMENT_CLASS, and VL_REGISTER_FACTORY after the class at global
//  scope in the header. The last gives each including file a static flag
//  whose initialiser registers the class; it also makes every including
//  program link the class's file, which a static library would otherwise
//  drop when nothing names the class.
//------------------------------------------------------------------------------
#define VL_DECLARE_FACTORY(type) \
    VL_DECLARE_CLASS(type) \
public: \
    static bool RegisterWithFactory(); \
private:

#define VL_IMPLEMENT_FACTORY(type, parent) \
    VL_IMPLEMENT_CLASS(type, parent) \
    bool type::RegisterWithFactory() \
    { \
        nString name(#type); \
        Foundation::Factory* factory = Foundation::Factory::Instance(); \
        if (!factory->Has(name)) \
        { \
            factory->Add([]() -> Foundation::RefCounted* { return type::Create(); }, name); \
        } \
        return true; \
    }

#define VL_FACTORY_CONCAT2(a, b) a##b
#define VL_FACTORY_CONCAT(a, b) VL_FACTORY_CONCAT2(a, b)
#define VL_REGISTER_FACTORY(type) \
    [[maybe_unused]] static const bool VL_FACTORY_CONCAT(vlFactoryRegistered, __COUNTER__) = \
        type::RegisterWithFactory();
#endif

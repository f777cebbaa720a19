#ifndef FOUNDATION_FACTORY_H
#define FOUNDATION_FACTORY_H
//------------------------------------------------------------------------------
//  Foundation::Factory
//
//  Creates framework objects from their namespace-qualified class name
//  ("Properties::HealthProperty"). Every module registers its creatable
//  classes in one function (physics/physicsclasses.cc and so on), called in
//  layer order at start-up; naming the classes there also makes a program
//  link them.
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

    /// built on first use
    static Factory* Instance();

    /// exact, case-sensitive name compare
    bool Has(const nString& className) const;
    /// a name may be added once
    void Add(CreatorFunc creatorFunc, const nString& className);
    /// marks a module's classes as registered; false when they are already,
    /// so start-up may run again in one process (tests do)
    bool AddModule(const nString& moduleName);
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
    nArray<nString> modules;
};
}

//------------------------------------------------------------------------------
//  Creatable classes: VL_DECLARE_FACTORY in the class body in place of
//  VL_DECLARE_CLASS, VL_IMPLEMENT_FACTORY in the .cc in place of
//  VL_IMPLEMENT_CLASS, and one RegisterWithFactory call in the module's
//  registration function.
//------------------------------------------------------------------------------
#define VL_DECLARE_FACTORY(type) \
    VL_DECLARE_CLASS(type) \
public: \
    static void RegisterWithFactory(Foundation::Factory* factory); \
private:

#define VL_IMPLEMENT_FACTORY(type, parent) \
    VL_IMPLEMENT_CLASS(type, parent) \
    void type::RegisterWithFactory(Foundation::Factory* factory) \
    { \
        factory->Add([]() -> Foundation::RefCounted* { return type::Create(); }, nString(#type)); \
    }
#endif

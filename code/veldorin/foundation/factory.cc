//------------------------------------------------------------------------------
//  foundation/factory.cc
//------------------------------------------------------------------------------
#include "foundation/factory.h"

namespace Foundation
{
// Defined by the class registry file; naming it here makes every program
// that uses the factory link the registry and with it every creatable class.
extern const bool FrameworkClassesRegistered;
[[gnu::used]] static const bool* const frameworkClassesLink = &FrameworkClassesRegistered;

Factory* Factory::Instance()
{
    static Factory instance;
    return &instance;
}

Factory::Factory() :
    entries(0, 16)
{
}

int Factory::FindIndex(const nString& className) const
{
    for (int i = 0; i < this->entries.Size(); i++)
    {
        if (this->entries[i].className == className)
        {
            return i;
        }
    }
    return -1;
}

bool Factory::Has(const nString& className) const
{
    return this->FindIndex(className) != -1;
}

void Factory::Add(CreatorFunc creatorFunc, const nString& className)
{
    n_assert2(!Has(className), className.Get());
    Entry entry;
    entry.className = className;
    entry.creatorFunc = creatorFunc;
    this->entries.Append(entry);
}

RefCounted* Factory::Create(const nString& className) const
{
    n_assert2(Has(className), className.Get());
    return this->entries[this->FindIndex(className)].creatorFunc();
}
}

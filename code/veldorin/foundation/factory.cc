//------------------------------------------------------------------------------
//  foundation/factory.cc
//------------------------------------------------------------------------------
#include "foundation/factory.h"

namespace Foundation
{
// A function-local static, so the factory is built on the first call from anywhere, even from
// another file's static initialisation, and it lives until the process ends.
Factory* Factory::Instance()
{
    static Factory instance;
    return &instance;
}

Factory::Factory() :
    entries(0, 16),
    modules(0, 16)
{
}

// Linear scan with an exact, case-sensitive compare that returns the first match or -1. Add
// refuses duplicates, so at most one entry can match.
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
    // A name that is already registered asserts instead of being replaced.
    n_assert2(!Has(className), className.Get());
    Entry entry;
    entry.className = className;
    entry.creatorFunc = creatorFunc;
    this->entries.Append(entry);
}

bool Factory::AddModule(const nString& moduleName)
{
    // A module name that is already present leaves the list unchanged and reports false.
    if (-1 != this->modules.FindIndex(moduleName))
    {
        return false;
    }
    this->modules.Append(moduleName);
    return true;
}

RefCounted* Factory::Create(const nString& className) const
{
    n_assert2(Has(className), className.Get());
    // Has has already asserted, so FindIndex gives a valid index here; the list is scanned twice.
    return this->entries[this->FindIndex(className)].creatorFunc();
}
}

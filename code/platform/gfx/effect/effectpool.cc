//------------------------------------------------------------------------------
//  EffectPool
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectpool.h"

namespace platform
{
namespace gfx
{
namespace
{
// Builds the type text for the mismatch message. The array count is appended only when elements is
// positive, so 0 elements gives the bare type name and 4 elements gives that name followed by
// "[4]".
std::string TypeText(EffectParamType type, int elements)
{
    std::string s = EffectParamTypeName(type);
    return elements > 0 ? s + "[" + std::to_string(elements) + "]" : s;
}
}

EffectPool::EffectPool() = default;

EffectPool::~EffectPool() = default;

// The first declaration of a name creates the value from decl and records the file and the
// declaration's line. Each later declaration gets that same value back, unchanged, if Matches
// accepts it. Otherwise it gets null, and the error names both the new site and the first site.
EffectValue* EffectPool::Acquire(const EffectParamDesc& decl, const std::string& file, std::string& error)
{
    auto it = this->values.find(decl.name);
    if (it == this->values.end())
    {
        Entry e{std::make_unique<EffectValue>(decl), file, decl.line};
        return this->values.emplace(decl.name, std::move(e)).first->second.value.get();
    }
    const Entry& e = it->second;
    if (!e.value->Matches(decl))
    {
        error = file + "(" + std::to_string(decl.line) + "): error: shared parameter '" + decl.name + "' is " +
            TypeText(decl.type, decl.elements) + " here but " + TypeText(e.value->Type(), e.value->Elements()) + " in " +
            e.file + "(" + std::to_string(e.line) + ")";
        return nullptr;
    }
    return e.value.get();
}

EffectValue* EffectPool::Find(const std::string& name) const
{
    auto it = this->values.find(name);
    return it == this->values.end() ? nullptr : it->second.value.get();
}
}
}

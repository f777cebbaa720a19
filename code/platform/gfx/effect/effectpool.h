#ifndef PLATFORM_GFX_EFFECT_EFFECTPOOL_H
#define PLATFORM_GFX_EFFECT_EFFECTPOOL_H
//------------------------------------------------------------------------------
//  The values of shared parameters. Every effect created with the pool
//  takes its `shared` parameters from here, so a value set through one
//  effect is the value of every effect of the pool that declares it (the
//  engine sets the transforms on its shared effect only).
//
//  The first declaration makes the value, with its initial value; later
//  declarations must have the same type and array size and do not reset
//  it. Values stay as long as the pool, which must outlive its effects.
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectvalue.h"

#include <map>
#include <memory>
#include <string>

namespace platform
{
namespace gfx
{
class EffectPool
{
public:
    EffectPool();
    ~EffectPool();
    EffectPool(const EffectPool&) = delete;
    EffectPool& operator=(const EffectPool&) = delete;

    /// The value for a shared declaration made in file (for messages);
    /// null with error set when an earlier declaration differs.
    EffectValue* Acquire(const EffectParamDesc& decl, const std::string& file, std::string& error);
    /// The shared value of that name, or null.
    EffectValue* Find(const std::string& name) const;
    int NumValues() const { return int(this->values.size()); }

private:
    struct Entry
    {
        std::unique_ptr<EffectValue> value;
        std::string file;  ///< where it was first declared
        int line;
    };
    std::map<std::string, Entry> values;
};
}
}
#endif

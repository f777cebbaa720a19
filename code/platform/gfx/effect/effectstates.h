#ifndef PLATFORM_GFX_EFFECT_EFFECTSTATES_H
#define PLATFORM_GFX_EFFECT_EFFECTSTATES_H
//------------------------------------------------------------------------------
//  The render and sampler states an effect pass may set, by their Direct3D
//  names (compared without case) and numbers, with the names of their values.
//  A state's value is one 32-bit word as the device takes it: enumerations
//  and flags by number, booleans 0/1, float states as the float's bits.
//------------------------------------------------------------------------------
#include <cstdint>
#include <string>

namespace platform
{
namespace gfx
{
class EffectStates
{
public:
    /// How a state's word is read.
    enum Kind
    {
        Bool,
        Dword,  ///< a number (reference values, masks, colours)
        Float,  ///< the word holds a float's bits
        Enum,   ///< one named value
        Flags,  ///< named bits joined with '|'
    };

    struct Value
    {
        const char* name;
        uint32_t value;
    };

    struct Info
    {
        const char* name;
        uint32_t id;          ///< the Direct3D render or sampler state number
        Kind kind;
        const Value* values;  ///< Enum and Flags: the names, ending with a null name
    };

    /// The render state of that name, or null.
    static const Info* FindRenderState(const std::string& name);
    /// The sampler state of that name, or null ("Texture" is not one: the
    /// effect binds textures itself).
    static const Info* FindSamplerState(const std::string& name);
    /// The render state with that number, or null.
    static const Info* RenderStateById(uint32_t id);
    /// The word of a named value of the state; false when it has none.
    static bool FindValue(const Info& state, const std::string& name, uint32_t& value);

    /// Converts a parameter's value to the state's word.
    static uint32_t FromNumber(const Info& state, double value);
};
}
}
#endif

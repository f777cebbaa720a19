#ifndef PLATFORM_GFX_EFFECT_EFFECTVALUE_H
#define PLATFORM_GFX_EFFECT_EFFECTVALUE_H
//------------------------------------------------------------------------------
//  The value of one effect parameter: an effect's own, or a shared one in
//  the effect pool.
//
//  Components are floats for the float types and ints for bool (0/1) and
//  int. Setters convert between bool,
//  int and float like the typed setters of the engine's effects do, write
//  only what fits, and bump `version` only when a cell really changed, so a
//  value set again costs no upload. Setting the same bits is "equal": a NaN
//  set twice is no change.
//
//  A texture value only remembers the texture; its owner must keep it alive
//  while it is set (or set null before destroying it).
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectdesc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
namespace gfx
{
class BaseTexture;

class EffectValue
{
public:
    /// A value of the declaration's type and size holding its initial value
    /// (zeros without one).
    explicit EffectValue(const EffectParamDesc& decl);

    EffectParamType Type() const { return this->type; }
    /// Array length, 0 for a single value.
    int Elements() const { return this->elements; }
    /// Components per element.
    int Components() const { return this->components; }
    bool IsFloatType() const;
    /// Same type and size (a shared value must be declared alike everywhere).
    bool Matches(const EffectParamDesc& decl) const;

    // Setters answer false for values of the wrong kind (textures for
    // numbers and the other way round, matrices for non-matrices).
    /// Writes component 0 of element 0.
    bool SetScalar(double v);
    /// Writes up to four components of element 0 (a vecN takes N).
    bool SetVector(const float v[4]);
    /// Writes a 4x4 matrix into element 0 (float4x4 only).
    bool SetMatrix(const float m[16]);
    /// Writes count numbers into the components one after the other.
    bool SetFlat(const float* v, int count);
    bool SetFlatInts(const int* v, int count);
    bool SetFlatBools(const bool* v, int count);
    /// Writes count four-float vectors, one per element (a vecN takes N;
    /// a matrix takes them as its rows).
    bool SetVectors(const float* v4, int count);
    /// Writes count matrices, one per element (float4x4 only).
    bool SetMatrices(const float* m16, int count);
    bool SetMatrixPointers(const float* const* m, int count);
    bool SetTexture(BaseTexture* t);

    /// Component i as a number (0 outside).
    double Number(int i) const;
    float Float(int i) const { return float(this->Number(i)); }
    /// The components of a float type (null for bool, int and texture values).
    const float* Floats() const;
    /// The components of a bool or int type (null otherwise).
    const int* Ints() const;
    BaseTexture* Texture() const { return this->texture; }

    /// Raised on every change; never 0.
    uint64_t Version() const { return this->version; }

    /// Programs whose uniforms read the value (a shared value may be read by
    /// programs of several effects, or by none): setters may skip work for
    /// a value nobody reads.
    bool IsRead() const { return this->readers > 0; }
    void AddReader() const { ++this->readers; }
    void DropReader() const { --this->readers; }

private:
    mutable int readers = 0;

    int Size() const { return int(this->floats.size() + this->ints.size()); }
    /// Stores component i; true when its bits changed.
    bool Put(int index, double v);
    void Changed(bool changed);

    EffectParamType type;
    int elements;
    int components;
    std::vector<float> floats;  ///< float types
    std::vector<int> ints;      ///< bool and int
    BaseTexture* texture;
    uint64_t version;
};
}
}
#endif

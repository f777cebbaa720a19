//------------------------------------------------------------------------------
//  EffectValue
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectvalue.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace platform
{
namespace gfx
{
namespace
{
// Values beyond FLT_MAX become plus or minus infinity, so 1e300 gives +inf. NaN fails both
// comparisons and stays NaN through float(v).
float ToFloat(double v)
{
    // out of range is not a float conversion the language defines
    if (v > double(FLT_MAX))
    {
        return HUGE_VALF;
    }
    if (v < -double(FLT_MAX))
    {
        return -HUGE_VALF;
    }
    return float(v);
}

// NaN gives 0, because v == v is false only for NaN. Values saturate at the int32_t bounds; the
// rest truncate toward zero, so 2.7 gives 2, -2.7 gives -2 and 3e9 gives 2147483647.
int32_t ClampToInt(double v)
{
    if (!(v == v))
    {
        return 0;
    }
    if (v >= 2147483647.0)
    {
        return 2147483647;
    }
    if (v <= -2147483648.0)
    {
        return int32_t(-2147483647 - 1);
    }
    return int32_t(std::trunc(v));
}
}

// max(1, elements) gives a single value one element: with 4 components, elements 0 gives 4 cells
// and elements 3 gives 12. Only one vector is filled (textures use ints), so Size() is that count.
// Initial values beyond Size() are dropped and missing ones stay zero. Changed is not called here,
// so version starts at 1.
EffectValue::EffectValue(const EffectParamDesc& decl)
    : type(decl.type), elements(decl.elements), components(EffectParamComponents(decl.type)), texture(nullptr), version(1)
{
    const size_t size = size_t(this->components) * size_t(std::max(1, this->elements));
    if (this->IsFloatType())
    {
        this->floats.assign(size, 0.0f);
    }
    else
    {
        this->ints.assign(size, 0);
    }
    if (decl.hasInit)
    {
        const int n = std::min(int(decl.init.size()), this->Size());
        for (int i = 0; i < n; ++i)
        {
            this->Put(i, decl.init[size_t(i)]);
        }
    }
}

// Any type other than Bool, Int and Texture counts as float.
bool EffectValue::IsFloatType() const
{
    return this->type != EffectParamType::Bool && this->type != EffectParamType::Int && this->type != EffectParamType::Texture;
}

bool EffectValue::Matches(const EffectParamDesc& decl) const
{
    return decl.type == this->type && decl.elements == this->elements;
}

// There is no bounds check, so callers keep index below Size(). Floats are compared bitwise: the
// same NaN twice is no change, but 0.0 against -0.0 is. For Bool, any nonzero number, NaN
// included, stores 1.
bool EffectValue::Put(int index, double v)
{
    if (this->IsFloatType())
    {
        const float f = ToFloat(v);
        float& c = this->floats[size_t(index)];
        const bool changed = memcmp(&c, &f, sizeof(f)) != 0;
        c = f;
        return changed;
    }
    const int i = this->type == EffectParamType::Bool ? (v != 0.0 ? 1 : 0) : ClampToInt(v);
    int& c = this->ints[size_t(index)];
    const bool changed = c != i;
    c = i;
    return changed;
}

// version only ever grows, so a reader that remembers it can tell whether a value moved since it
// last looked.
void EffectValue::Changed(bool changed)
{
    if (changed)
    {
        ++this->version;
    }
}

// Size() is 0 only when the type has no components. true means the value was accepted, not that it
// changed.
bool EffectValue::SetScalar(double v)
{
    if (this->Size() == 0)
    {
        return false;
    }
    this->Changed(this->Put(0, v));
    return true;
}

bool EffectValue::SetVector(const float v[4])
{
    if (this->Size() == 0 || this->type == EffectParamType::Float4x4)
    {
        return false;
    }
    bool changed = false;
    for (int i = 0; i < std::min(4, this->components); ++i)
    {
        // Put comes first so it runs for every cell; with changed on the left, || would skip the
        // remaining writes after the first change. The same order is kept in the loops below.
        changed = this->Put(i, v[i]) || changed;
    }
    this->Changed(changed);
    return true;
}

// Any non-matrix or too short storage goes to SetMatrices, which answers false for non-float4x4.
// The fast path compares all 16 floats bitwise, so the same NaN rule as Put holds.
bool EffectValue::SetMatrix(const float m[16])
{
    if (this->type != EffectParamType::Float4x4 || this->floats.size() < 16)
    {
        return this->SetMatrices(m, 1);
    }
    // one matrix, set for every draw: floats already, so compared and
    // copied whole, at a size the compiler does inline
    float* cells = this->floats.data();
    if (memcmp(cells, m, 16 * sizeof(float)) != 0)
    {
        memcpy(cells, m, 16 * sizeof(float));
        ++this->version;
    }
    return true;
}

// count above Size() is cut to Size(); fewer leaves the remaining cells as they were. A count of 0
// returns true with no change.
bool EffectValue::SetFlat(const float* v, int count)
{
    if (this->Size() == 0 || count < 0)
    {
        return false;
    }
    bool changed = false;
    const int n = std::min(count, this->Size());
    for (int i = 0; i < n; ++i)
    {
        changed = this->Put(i, v[i]) || changed;
    }
    this->Changed(changed);
    return true;
}

bool EffectValue::SetFlatInts(const int* v, int count)
{
    if (this->Size() == 0 || count < 0)
    {
        return false;
    }
    bool changed = false;
    const int n = std::min(count, this->Size());
    for (int i = 0; i < n; ++i)
    {
        changed = this->Put(i, double(v[i])) || changed;
    }
    this->Changed(changed);
    return true;
}

bool EffectValue::SetFlatBools(const bool* v, int count)
{
    if (this->Size() == 0 || count < 0)
    {
        return false;
    }
    bool changed = false;
    const int n = std::min(count, this->Size());
    for (int i = 0; i < n; ++i)
    {
        changed = this->Put(i, v[i] ? 1.0 : 0.0) || changed;
    }
    this->Changed(changed);
    return true;
}

// A matrix takes the vectors flat as rows, so two vectors fill cells 0 to 7. Otherwise element e
// starts at e * components: for a float3 array, vector 1 goes to cells 3 to 5 and its fourth float
// is dropped.
bool EffectValue::SetVectors(const float* v4, int count)
{
    if (this->Size() == 0 || count < 0)
    {
        return false;
    }
    if (this->type == EffectParamType::Float4x4)
    {
        return this->SetFlat(v4, count * 4);
    }
    bool changed = false;
    const int n = std::min(count, std::max(1, this->elements));
    const int k = std::min(4, this->components);
    for (int e = 0; e < n; ++e)
    {
        for (int i = 0; i < k; ++i)
        {
            changed = this->Put(e * this->components + i, v4[e * 4 + i]) || changed;
        }
    }
    this->Changed(changed);
    return true;
}

// For example, with 4 elements and count 6, n = 4 * 16 = 64 floats. A count of 0 gives n = 0: no
// compare, no change, and true.
bool EffectValue::SetMatrices(const float* m16, int count)
{
    if (this->type != EffectParamType::Float4x4 || count < 0)
    {
        return false;
    }
    // floats already: compared and copied whole
    const size_t n = std::min(size_t(std::min(count, std::max(1, this->elements))) * 16, this->floats.size());
    float* cells = this->floats.data();
    const bool changed = n > 0 && memcmp(cells, m16, n * sizeof(float)) != 0;
    if (changed)
    {
        memcpy(cells, m16, n * sizeof(float));
    }
    this->Changed(changed);
    return true;
}

// A null pointer skips its element, leaving that matrix as it was.
bool EffectValue::SetMatrixPointers(const float* const* m, int count)
{
    if (this->type != EffectParamType::Float4x4 || count < 0)
    {
        return false;
    }
    const int n = std::min(count, std::max(1, this->elements));
    bool changed = false;
    for (int e = 0; e < n; ++e)
    {
        for (int i = 0; m[e] && i < 16; ++i)
        {
            changed = this->Put(e * 16 + i, m[e][i]) || changed;
        }
    }
    this->Changed(changed);
    return true;
}

// Only the pointer is compared, so setting the same texture again does not raise version.
bool EffectValue::SetTexture(BaseTexture* t)
{
    if (this->type != EffectParamType::Texture)
    {
        return false;
    }
    this->Changed(this->texture != t);
    this->texture = t;
    return true;
}

// Unlike Put, this checks the range and answers 0 outside it.
double EffectValue::Number(int i) const
{
    if (i < 0 || i >= this->Size())
    {
        return 0.0;
    }
    return this->IsFloatType() ? double(this->floats[size_t(i)]) : double(this->ints[size_t(i)]);
}

const float* EffectValue::Floats() const
{
    return this->floats.empty() ? nullptr : this->floats.data();
}

const int* EffectValue::Ints() const
{
    return this->ints.empty() ? nullptr : this->ints.data();
}
}
}

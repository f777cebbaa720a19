#ifndef N_ANIMKEY_H
#define N_ANIMKEY_H
//------------------------------------------------------------------------------
//  nAnimKey: a time in seconds and a value, the element of nAnimKeyArray.
//
//  Interpolate() blends two keys by the rule of the value's type: vectors
//  and floats linearly per component, ints to the nearest integer (halves
//  upward), quaternions along the short arc.
//------------------------------------------------------------------------------
#include "mathlib/quaternion.h"
#include "mathlib/vector2.h"
#include "mathlib/vector3.h"
#include "mathlib/vector4.h"

#include <cmath>

/// the value between a (l = 0) and b (l = 1)
inline void nAnimKeyIpol(float& out, float a, float b, float l)
{
    out = a + (b - a) * l;
}
inline void nAnimKeyIpol(int& out, int a, int b, float l)
{
    out = int(std::floor(float(a) + l * float(b - a) + 0.5f));
}
inline void nAnimKeyIpol(vector2& out, const vector2& a, const vector2& b, float l)
{
    out = a + (b - a) * l;
}
inline void nAnimKeyIpol(vector3& out, const vector3& a, const vector3& b, float l)
{
    out = a + (b - a) * l;
}
inline void nAnimKeyIpol(vector4& out, const vector4& a, const vector4& b, float l)
{
    out = a + (b - a) * l;
}
inline void nAnimKeyIpol(quaternion& out, const quaternion& a, const quaternion& b, float l)
{
    out.slerp(a, b, l);
}

template <class TYPE>
class nAnimKey
{
public:
    nAnimKey() : time(0.0f), value() {}
    nAnimKey(float t, const TYPE& v) : time(t), value(v) {}

    void SetTime(float t) { this->time = t; }
    float GetTime() const { return this->time; }
    void SetValue(const TYPE& v) { this->value = v; }
    const TYPE& GetValue() const { return this->value; }

    /// this key's value becomes the blend of k0 and k1 at l; the time stays
    void Interpolate(const nAnimKey<TYPE>& k0, const nAnimKey<TYPE>& k1, float l)
    {
        nAnimKeyIpol(this->value, k0.value, k1.value, l);
    }

private:
    float time;
    TYPE value;
};

#endif

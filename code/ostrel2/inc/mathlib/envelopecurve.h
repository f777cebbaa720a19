#ifndef N_ENVELOPECURVE_H
#define N_ENVELOPECURVE_H
//------------------------------------------------------------------------------
//  vector3EnvelopeCurve: a piecewise linear curve over [0, 1] through four
//  key values, at 0, keyPos1, keyPos2 and 1.
//------------------------------------------------------------------------------
#include "mathlib/vector3.h"

class vector3EnvelopeCurve
{
public:
    vector3EnvelopeCurve() : keyPos1(0.33f), keyPos2(0.66f) {}
    vector3EnvelopeCurve(const vector3& k0, const vector3& k1, const vector3& k2, const vector3& k3, float pos1,
                         float pos2)
        : keyPos1(pos1), keyPos2(pos2)
    {
        keyFrameValues[0] = k0;
        keyFrameValues[1] = k1;
        keyFrameValues[2] = k2;
        keyFrameValues[3] = k3;
    }

    void SetParameters(const vector3& k0, const vector3& k1, const vector3& k2, const vector3& k3, float pos1,
                       float pos2)
    {
        *this = vector3EnvelopeCurve(k0, k1, k2, k3, pos1, pos2);
    }

    /// The value at pos (0..1). Returned by value: the result never changes
    /// under a caller that still holds it while another value is computed.
    vector3 GetValue(float pos) const
    {
        n_assert(pos >= 0.0);
        n_assert(pos <= 1.0);
        const vector3* k = keyFrameValues;
        if (pos < keyPos1)
        {
            return k[0] + (k[1] - k[0]) * pos / keyPos1;
        }
        if (pos < keyPos2)
        {
            return k[1] + (k[2] - k[1]) * (pos - keyPos1) / (keyPos2 - keyPos1);
        }
        if (keyPos2 >= 1.0f)
        {
            // last segment of no length: only pos == 1 gets here
            return k[3];
        }
        return k[2] + (k[3] - k[2]) * (pos - keyPos2) / (1.0f - keyPos2);
    }

    vector3 keyFrameValues[4];
    float keyPos1;
    float keyPos2;
};

#endif

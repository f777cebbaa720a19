#ifndef N_NENVELOPECURVE_H
#define N_NENVELOPECURVE_H
//------------------------------------------------------------------------------
//  nEnvelopeCurve: a scalar curve over [0, 1] through four key values, at 0,
//  keyPos0, keyPos1 and 1, with an optional sine or cosine wobble on top.
//  Every particle parameter of both particle systems is one of these.
//
//  Nine 32-bit fields in the order the script commands take them: the four
//  key values, the two inner positions, the modulation frequency (periods
//  over the whole curve), its amplitude and its function (0 sine, else
//  cosine).
//------------------------------------------------------------------------------
#include "mathlib/nmath.h"

class nEnvelopeCurve
{
public:
    enum ModulationFunction
    {
        Sine = 0,
        Cosine = 1,
    };

    nEnvelopeCurve() :
        keyFrameValues{0.0f, 0.0f, 0.0f, 0.0f},
        keyPos0(0.2f),
        keyPos1(0.8f),
        frequency(0.0f),
        amplitude(0.0f),
        modulationFunc(Sine)
    {
    }
    nEnvelopeCurve(float v0, float v1, float v2, float v3, float pos0, float pos1, float freq, float amp,
                   int modFunc) :
        keyFrameValues{v0, v1, v2, v3},
        keyPos0(pos0),
        keyPos1(pos1),
        frequency(freq),
        amplitude(amp),
        modulationFunc(modFunc)
    {
    }

    void SetParameters(float v0, float v1, float v2, float v3, float pos0, float pos1, float freq, float amp,
                       int modFunc)
    {
        *this = nEnvelopeCurve(v0, v1, v2, v3, pos0, pos1, freq, amp, modFunc);
    }

    /// the value at pos, clamped to [0, 1] first (NaN counts as 0)
    float GetValue(float pos) const
    {
        if (!(pos > 0.0f))
        {
            pos = 0.0f;
        }
        else if (pos > 1.0f)
        {
            pos = 1.0f;
        }
        const float* k = this->keyFrameValues;
        float value;
        if (pos < this->keyPos0)
        {
            value = k[0] + (k[1] - k[0]) * (pos / this->keyPos0);
        }
        else if (pos < this->keyPos1)
        {
            value = k[1] + (k[2] - k[1]) * ((pos - this->keyPos0) / (this->keyPos1 - this->keyPos0));
        }
        else if (this->keyPos1 >= 1.0f)
        {
            // the last segment has no length: only pos 1 lands here
            value = k[3];
        }
        else
        {
            value = k[2] + (k[3] - k[2]) * ((pos - this->keyPos1) / (1.0f - this->keyPos1));
        }
        if (this->amplitude > 0.0f)
        {
            const float x = pos * this->frequency * 6.2831855f;
            value += this->amplitude * ((Sine == this->modulationFunc) ? std::sin(x) : std::cos(x));
        }
        return value;
    }

    /// the largest key value plus the amplitude: a bound of GetValue()
    /// only while the amplitude is not negative
    float GetMaxValue() const
    {
        const float* k = this->keyFrameValues;
        return n_max(n_max(k[0], k[1]), n_max(k[2], k[3])) + this->amplitude;
    }

    bool operator==(const nEnvelopeCurve& rhs) const
    {
        for (int i = 0; i < 4; i++)
        {
            if (this->keyFrameValues[i] != rhs.keyFrameValues[i])
            {
                return false;
            }
        }
        return this->keyPos0 == rhs.keyPos0 && this->keyPos1 == rhs.keyPos1 && this->frequency == rhs.frequency &&
               this->amplitude == rhs.amplitude && this->modulationFunc == rhs.modulationFunc;
    }
    bool operator!=(const nEnvelopeCurve& rhs) const { return !(*this == rhs); }

    float keyFrameValues[4];
    float keyPos0;
    float keyPos1;
    float frequency;
    float amplitude;
    int modulationFunc;
};

#endif

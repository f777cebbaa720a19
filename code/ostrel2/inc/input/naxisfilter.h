#ifndef N_AXISFILTER_H
#define N_AXISFILTER_H
//------------------------------------------------------------------------------
//  nAxisFilter: a moving average over the last n values of an axis (n from
//  1 to 8), newest first. A new filter averages 4 values, all 0.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

class nAxisFilter
{
public:
    enum
    {
        MaxSize = 8,
    };

    nAxisFilter() { this->SetSize(4); }

    /// averages over the last `n` values from now on, which start at 0
    void SetSize(int n)
    {
        n_assert2((n >= 1) && (n <= MaxSize), "the filter holds 1 to 8 values");
        this->size = n;
        this->factor = 1.0f / float(n);
        for (int i = 0; i < n; i++)
        {
            this->values[i] = 0.0f;
        }
    }
    int GetSize() const { return this->size; }

    /// the oldest of the n values drops out
    void PushValue(float v)
    {
        for (int i = this->size - 1; i > 0; i--)
        {
            this->values[i] = this->values[i - 1];
        }
        this->values[0] = v;
    }
    /// the value pushed last
    float GetNewestValue() const { return this->values[0]; }
    float GetFilteredValue() const
    {
        float sum = 0.0f;
        for (int i = 0; i < this->size; i++)
        {
            sum += this->values[i];
        }
        return sum * this->factor;
    }

private:
    int size = 0;
    float factor = 0.0f;
    float values[MaxSize] = {};
};

#endif

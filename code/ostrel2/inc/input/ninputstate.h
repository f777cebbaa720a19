#ifndef N_INPUTSTATE_H
#define N_INPUTSTATE_H
//------------------------------------------------------------------------------
//  nInputState: a named input state, a node of the input server's state
//  list. Every frame the mappings bound to it fold their results into a
//  button flag (the OR of their firings) and a slider (their contributions
//  summed in list order, clamped into 0..1 after each one).
//
//  Counted by the mappings bound to it; the server deletes it when the last
//  one lets go.
//------------------------------------------------------------------------------
#include "util/nhashnode.h"

class nInputState : public nHashNode
{
public:
    explicit nInputState(const char* name) : nHashNode(name) {}

    void AddRef() { this->refCount++; }
    /// answers the count left
    int RemRef()
    {
        n_assert(this->refCount > 0);
        return --this->refCount;
    }
    int GetRefCount() const { return this->refCount; }

    /// the start of a frame: not fired, no slider
    void Reset()
    {
        this->button = false;
        this->slider = 0.0f;
    }
    /// a bound mapping's modifier was met this frame
    void Fire()
    {
        this->button = true;
        this->AddSlider(1.0f);
    }
    void AddSlider(float value)
    {
        const float sum = this->slider + value;
        this->slider = sum < 0.0f ? 0.0f : (sum > 1.0f ? 1.0f : sum);
    }

    bool GetButton() const { return this->button; }
    float GetSlider() const { return this->slider; }

private:
    int refCount = 0;
    bool button = false;
    float slider = 0.0f;
};

#endif

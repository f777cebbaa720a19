#ifndef N_LISTENER3_H
#define N_LISTENER3_H
//------------------------------------------------------------------------------
//  nListener3: the ear of the audio scene, handed to the audio server once
//  per frame. The transform's row 3 is the position, row 2 the front and
//  row 1 the up direction.
//------------------------------------------------------------------------------
#include "mathlib/matrix.h"
#include "mathlib/vector.h"

class nListener3
{
public:
    nListener3() : rolloffFactor(1.0f), dopplerFactor(1.0f) {}

    void SetTransform(const matrix44& m) { this->transform = m; }
    const matrix44& GetTransform() const { return this->transform; }
    void SetVelocity(const vector3& v) { this->velocity = v; }
    const vector3& GetVelocity() const { return this->velocity; }
    void SetRollOffFactor(float f) { this->rolloffFactor = f; }
    float GetRollOffFactor() const { return this->rolloffFactor; }
    void SetDopplerFactor(float f) { this->dopplerFactor = f; }
    float GetDopplerFactor() const { return this->dopplerFactor; }

private:
    matrix44 transform;
    vector3 velocity;
    float rolloffFactor;
    float dopplerFactor;
};

#endif

#ifndef N_ANIMEVENT_H
#define N_ANIMEVENT_H
//------------------------------------------------------------------------------
//  nAnimEvent: one timed event of an animation event track: the clip time
//  at which it fires and a transform it hands to its handler (where a sound
//  or an effect is placed).
//------------------------------------------------------------------------------
#include "mathlib/quaternion.h"
#include "mathlib/vector3.h"

class nAnimEvent
{
public:
    nAnimEvent() : time(0.0f), scale(1.0f, 1.0f, 1.0f) {}

    void SetTime(float t) { this->time = t; }
    /// seconds of clip time
    float GetTime() const { return this->time; }
    void SetTranslation(const vector3& v) { this->translation = v; }
    const vector3& GetTranslation() const { return this->translation; }
    void SetQuatRotation(const quaternion& q) { this->rotation = q; }
    const quaternion& GetQuatRotation() const { return this->rotation; }
    void SetScale(const vector3& v) { this->scale = v; }
    const vector3& GetScale() const { return this->scale; }

private:
    float time;
    vector3 translation;
    quaternion rotation;
    vector3 scale;
};

#endif

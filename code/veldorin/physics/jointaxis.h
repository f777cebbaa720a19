#ifndef PHYSICS_JOINTAXIS_H
#define PHYSICS_JOINTAXIS_H
//------------------------------------------------------------------------------
//  Physics::JointAxis
//
//  One axis of a joint with its limit and motor settings, in the owning
//  composite's frame. The fields map one to one onto ODE's joint
//  parameters; the stops reach ODE only while enabled, so a disabled stop
//  leaves ODE's own default (no stop).
//------------------------------------------------------------------------------
#include "mathlib/vector.h"

namespace Physics
{
class JointAxis
{
public:
    JointAxis() :
        axis(0.0f, 1.0f, 0.0f),
        loStopEnabled(false),
        hiStopEnabled(false),
        angle(0.0f),
        loStop(0.0f),
        hiStop(0.0f),
        velocity(0.0f),
        fmax(0.0f),
        fudgeFactor(1.0f),
        bounce(0.0f),
        cfm(0.0f),
        stopErp(0.2f),
        stopCfm(0.0f)
    {
    }

    vector3 axis;
    bool loStopEnabled;
    bool hiStopEnabled;
    /// the current angle, told to an angular motor only
    float angle;
    float loStop;
    float hiStop;
    float velocity;
    float fmax;
    float fudgeFactor;
    float bounce;
    float cfm;
    float stopErp;
    float stopCfm;
};
}
#endif

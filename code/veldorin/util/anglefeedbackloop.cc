//------------------------------------------------------------------------------
//  util/anglefeedbackloop.cc
//------------------------------------------------------------------------------
#include "util/anglefeedbackloop.h"
#include "kernel/ntypes.h"
#include "mathlib/nmath.h"
#include "util/feedbackloop.h"

#include <cmath>

namespace
{
const float TwoPi = 2.0f * N_PI;

/// the angle in [0, 2pi)
float Wrap(float a)
{
    // An angle already in range comes back unchanged, and fmod is not called.
    if ((a < 0.0f) || (a >= TwoPi))
    {
        // no loop of additions: a huge angle must not hang
        a = std::fmod(a, TwoPi);
        // fmod keeps the sign of its first argument. For example, -1 gives -1, and adding 2pi
        // turns it into about 5.28.
        if (a < 0.0f)
        {
            a += TwoPi;
        }
        // Adding 2pi to a tiny negative remainder can round up to exactly 2pi in float. This step
        // folds that case to 0, so the range stays half-open.
        if (a >= TwoPi)
        {
            a = 0.0f;
        }
    }
    return a;
}
}

//------------------------------------------------------------------------------
AngleFeedbackLoop::AngleFeedbackLoop() :
    time(0.0),
    stepSize(0.001f),
    gain(-1.0f),
    goal(0.0f),
    state(0.0f)
{
}

//------------------------------------------------------------------------------
void AngleFeedbackLoop::Reset(double t, float s, float g, float value)
{
    this->time = t;
    this->stepSize = s;
    this->gain = g;
    this->goal = value;
    this->state = value;
}

//------------------------------------------------------------------------------
void AngleFeedbackLoop::Update(double now)
{
    n_assert2(this->stepSize > 0.0f, "the loop advances in steps of some length");
    // The catch-up rule is shared with FeedbackLoop. A time more than half a second behind
    // restarts half a second back, and a time ahead of now drops to now, so no step runs.
    this->time = FeedbackLoop::CatchUpFrom(this->time, now);
    while (this->time < now)
    {
        // Example: goal 0.1 and state 6.2 give diff -6.1. That is below -pi, so diff becomes about
        // 0.18, and the state moves up through 2pi instead of turning back almost a full circle.
        float diff = Wrap(this->goal) - Wrap(this->state);
        // the shorter way round
        if (diff < -N_PI)
        {
            diff += TwoPi;
        }
        else if (diff > N_PI)
        {
            diff -= TwoPi;
        }
        if (std::fabs(diff) <= 1e-7f)
        {
            // The goal is stored as given, without wrapping, so a goal outside [0, 2pi) also
            // leaves the state outside it.
            this->state = this->goal;
            this->time = now;
            return;
        }
        // With the default gain of -1, this step adds diff times the step size, so a negative gain
        // moves the state toward the goal.
        this->state = Wrap(this->state - diff * this->gain * this->stepSize);
        this->time += this->stepSize;
    }
}

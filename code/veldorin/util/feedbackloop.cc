//------------------------------------------------------------------------------
//  util/feedbackloop.cc
//------------------------------------------------------------------------------
#include "util/feedbackloop.h"
#include "kernel/ntypes.h"

namespace
{
/// the longest stretch of time one update catches up
const double MaxCatchUp = 0.5;
}

//------------------------------------------------------------------------------
FeedbackLoop::FeedbackLoop() :
    time(0.0),
    stepSize(0.001f),
    gain(-1.0f)
{
}

//------------------------------------------------------------------------------
void FeedbackLoop::Reset(double t, float s, float g, const vector3& value)
{
    this->time = t;
    this->stepSize = s;
    this->gain = g;
    this->goal = value;
    this->state = value;
}

//------------------------------------------------------------------------------
void FeedbackLoop::Update(double now)
{
    // A zero or negative step would never advance the time, and the while loop would never end.
    n_assert2(this->stepSize > 0.0f, "the loop advances in steps of some length");
    this->time = CatchUpFrom(this->time, now);
    while (this->time < now)
    {
        // Example: with gain -1 and step 0.001, a state of 10 and a goal of 0 move to 9.99 in one
        // step. A positive gain would push the state away from the goal.
        this->state += (this->state - this->goal) * this->gain * this->stepSize;
        // Time advances by whole steps, so it can end up to one step past now, and the next update
        // starts from there.
        this->time += this->stepSize;
    }
}

//------------------------------------------------------------------------------
double FeedbackLoop::CatchUpFrom(double time, double now)
{
    const double dt = now - time;
    if (dt < 0.0)
    {
        // A now that lies before the loop's time moves the loop back to now, leaving nothing to
        // integrate.
        return now;
    }
    // Example: time 1.0 and now 3.0 give dt 2.0, which exceeds 0.5. Stepping therefore starts at
    // 2.5, and the 1.5 seconds before that are skipped. A dt of 0.2 resumes at 1.0.
    return (dt > MaxCatchUp) ? now - MaxCatchUp : time;
}

#ifndef UTIL_FEEDBACKLOOP_H
#define UTIL_FEEDBACKLOOP_H
//------------------------------------------------------------------------------
//  FeedbackLoop
//
//  A vector that follows its goal smoothly: Update integrates in fixed
//  steps up to the given time, each step moving the state by
//  (state - goal) x gain x stepSize, so a negative gain converges and a
//  larger one converges faster. Fixed steps make the result independent of
//  the frame rate; after a stall at most half a second is caught up.
//------------------------------------------------------------------------------
#include "mathlib/vector.h"

class FeedbackLoop
{
public:
    FeedbackLoop();

    /// the parameters, and goal and state both at value
    void Reset(double time, float stepSize, float gain, const vector3& value);
    /// advances to the time
    void Update(double now);

    void SetGoal(const vector3& v) { this->goal = v; }
    const vector3& GetGoal() const { return this->goal; }
    void SetState(const vector3& v) { this->state = v; }
    const vector3& GetState() const { return this->state; }
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    void SetStepSize(float s) { this->stepSize = s; }
    float GetStepSize() const { return this->stepSize; }
    void SetGain(float g) { this->gain = g; }
    float GetGain() const { return this->gain; }

    /// the time a loop at time resumes from to reach now: now itself when
    /// now lies before time, at most half a second back otherwise
    static double CatchUpFrom(double time, double now);

private:
    double time;
    float stepSize;
    float gain;
    vector3 goal;
    vector3 state;
};
#endif

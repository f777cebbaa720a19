#ifndef UTIL_ANGLEFEEDBACKLOOP_H
#define UTIL_ANGLEFEEDBACKLOOP_H
//------------------------------------------------------------------------------
//  AngleFeedbackLoop
//
//  An angle in radians that follows its goal the shorter way round, in the
//  fixed steps of FeedbackLoop (the same gain, step and catch-up rules).
//  The state stays in [0, 2pi); once within 1e-7 of the goal it takes the
//  goal's value and the loop rests until the next update.
//------------------------------------------------------------------------------

class AngleFeedbackLoop
{
public:
    AngleFeedbackLoop();

    /// the parameters, and goal and state both at value
    void Reset(double time, float stepSize, float gain, float value);
    /// advances to the time
    void Update(double now);

    void SetGoal(float v) { this->goal = v; }
    float GetGoal() const { return this->goal; }
    void SetState(float v) { this->state = v; }
    float GetState() const { return this->state; }
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    void SetStepSize(float s) { this->stepSize = s; }
    float GetStepSize() const { return this->stepSize; }
    void SetGain(float g) { this->gain = g; }
    float GetGain() const { return this->gain; }

private:
    double time;
    float stepSize;
    float gain;
    float goal;
    float state;
};
#endif

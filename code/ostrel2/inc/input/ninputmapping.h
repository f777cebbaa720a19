#ifndef N_INPUTMAPPING_H
#define N_INPUTMAPPING_H
//------------------------------------------------------------------------------
//  nInputMapping: binds one device channel, and a modifier, to an input
//  state or to a script command. A node of the input server's mapping list,
//  named "<event string>_<state string>".
//
//  Every frame the server runs BeginFrame(), OnEvent() for every queued
//  event and EndFrame() on each mapping; the status bits then say what the
//  channel did this frame, and the mapping fires when they include its
//  modifier. The axis value is the last axis value the channel reported and
//  stays until the next one.
//
//  The mapping owns its pattern event (device id, type and key of the
//  channel) and its command; the state it is bound to is counted.
//------------------------------------------------------------------------------
#include "input/ninputevent.h"
#include "util/nhashnode.h"
#include "util/nstring.h"

class nInputState;

class nInputMapping : public nHashNode
{
public:
    /// status bits, and the modifier words naming them
    enum Status
    {
        Pressed = 1,
        Down = 2,
        Up = 4,
        LongDown = 8,
        Long = 16,
        Double = 32,
    };

    /// takes the pattern event
    nInputMapping(const char* name, nInputEvent* pattern, int modifier, double longPressTime, double doubleClickTime);
    /// deletes the pattern and the command; the server has released the
    /// state before
    ~nInputMapping();

    nInputMapping* GetSucc() const { return static_cast<nInputMapping*>(nHashNode::GetSucc()); }

    /// the status bit of a modifier word ("pressed" .. "double"), 0 for any
    /// other word
    static int StringToModifier(const char* word);

    /// the bound state, or null; the caller counts it
    void SetState(nInputState* s) { this->state = s; }
    nInputState* GetState() const { return this->state; }
    /// a copy is kept; null or empty clears it
    void SetCommand(const char* cmd);
    const nString& GetCommand() const { return this->command; }
    bool HasCommand() const { return !this->command.IsEmpty(); }

    /// not mapped again since the map block began
    void SetStale(bool b);
    bool IsStale() const { return 0 != (this->pending & PendingStale); }
    /// a release is seen before the next EndFrame()
    void PostRelease() { this->pending |= PendingRelease; }

    void BeginFrame(double time);
    /// records a queued event of this frame if it belongs to the channel
    void OnEvent(const nInputEvent* event);
    void EndFrame();
    /// the modifier is met this frame; only between EndFrame() and the next
    /// BeginFrame()
    bool IsFiring() const;
    /// folds this frame's result into the bound state
    void UpdateState();

    /// as LoseFocus(): a channel still held is released, the axis rests
    void ObtainFocus();
    /// held channels are released, every axis rests
    void LoseFocus();

    const nInputEvent* GetPattern() const { return this->pattern; }
    int GetModifier() const { return this->modifier; }
    int GetStatus() const { return this->status; }
    float GetAxisValue() const { return this->axisValue; }

private:
    enum Pending
    {
        PendingStale = 1,
        PendingRelease = 2,
        PendingPress = 4,
    };

    nInputMapping(const nInputMapping&) = delete;
    nInputMapping& operator=(const nInputMapping&) = delete;

    bool Matches(const nInputEvent* event) const;

    nInputEvent* pattern;
    nInputState* state = nullptr;
    nString command;
    /// never pressed: far enough back that the first press is no double
    double pressTime = -1.0e30;
    double currentTime = 0.0;
    double longPressTime;
    double doubleClickTime;
    float axisValue = 0.0f;
    bool stateValid = false;
    int status = 0;
    int modifier;
    int pending = 0;
};

#endif

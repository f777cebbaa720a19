#ifndef N_INPUTEVENT_H
#define N_INPUTEVENT_H
//------------------------------------------------------------------------------
//  nInputEvent: one raw input event of a frame, a node of the input server's
//  event list.
//
//  The device id is a kind bit above the low 16 bits plus the device number
//  below them ("keyb0" is Keyboard | 0). The key field carries, by type, the
//  key code, the character code, the button number or the axis channel
//  index; the positions are set by mouse-move and mouse-button events of the
//  window's mouse only. A new event has type NoType and every value 0; its
//  type and device are set before it is linked.
//------------------------------------------------------------------------------
#include "util/nnode.h"

class nInputEvent : public nNode
{
public:
    enum Type
    {
        KeyDown = 0,
        KeyUp = 1,
        Char = 2,
        MouseMove = 3,
        AxisMove = 4,
        ButtonDown = 5,
        ButtonUp = 6,
        ButtonDoubleClick = 7,
        FocusGained = 8,
        FocusLost = 9,
        NoType = 11,
    };

    /// device kinds, one bit each above the device number
    enum DeviceKind
    {
        Keyboard = 1 << 16,
        Mouse = 1 << 17,
        Joystick = 1 << 18,
        JoyMouse = 1 << 19,
        PadMouse = 1 << 20,
        RelMouse = 1 << 21,
        DeviceNumberMask = 0xffff,
    };

    enum Flag
    {
        /// the console used the event; mappings skip it
        TakenByConsole = 1 << 0,
    };

    nInputEvent() = default;

    nInputEvent* GetSucc() const { return static_cast<nInputEvent*>(nNode::GetSucc()); }

    void SetType(Type t)
    {
        n_assert2(!this->IsLinked(), "the server files a linked event by its type");
        this->type = t;
    }
    Type GetType() const { return this->type; }
    void SetFlags(int f) { this->flags = f; }
    int GetFlags() const { return this->flags; }
    bool IsTakenByConsole() const { return 0 != (this->flags & TakenByConsole); }
    void SetDeviceId(int id)
    {
        n_assert2(!this->IsLinked(), "the server files a linked event by its device");
        this->deviceId = id;
    }
    int GetDeviceId() const { return this->deviceId; }

    /// one field under four names, whichever the type means
    void SetKey(int k) { this->key = k; }
    int GetKey() const { return this->key; }
    void SetChar(int c) { this->key = c; }
    int GetChar() const { return this->key; }
    void SetButton(int b) { this->key = b; }
    int GetButton() const { return this->key; }
    void SetAxis(int a) { this->key = a; }
    int GetAxis() const { return this->key; }

    void SetAxisValue(float v) { this->axisValue = v; }
    float GetAxisValue() const { return this->axisValue; }
    /// client-area pixels
    void SetAbsPos(int x, int y)
    {
        this->absX = x;
        this->absY = y;
    }
    int GetAbsXPos() const { return this->absX; }
    int GetAbsYPos() const { return this->absY; }
    /// the position divided by the client size, 0..1 inside the window
    void SetRelPos(float x, float y)
    {
        this->relX = x;
        this->relY = y;
    }
    float GetRelXPos() const { return this->relX; }
    float GetRelYPos() const { return this->relY; }

    /// prints the event in the input server's debug format
    void Print() const;

private:
    nInputEvent(const nInputEvent&) = delete;
    nInputEvent& operator=(const nInputEvent&) = delete;

    Type type = NoType;
    int flags = 0;
    int deviceId = 0;
    int key = 0;
    float axisValue = 0.0f;
    int absX = 0;
    int absY = 0;
    float relX = 0.0f;
    float relY = 0.0f;
};

#endif

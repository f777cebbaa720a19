#ifndef INPUT_BUTTONSOURCE_H
#define INPUT_BUTTONSOURCE_H
//------------------------------------------------------------------------------
//  Input::ButtonSource
//
//  A button of a device: mouse buttons, wheel and half-axis buttons,
//  joystick buttons. Downs and ups are kept until they pair off, so a held
//  button survives the frame and a release knows the press it ends: that
//  release makes a click, however long the press lasted. Double clicks are
//  the window system's. Losing or gaining the window focus releases a held
//  button.
//------------------------------------------------------------------------------
#include "input/ninputevent.h"
#include "input/source.h"
#include "mathlib/vector2.h"

namespace Input
{
class ButtonSource : public Source
{
    VL_DECLARE_CLASS(ButtonSource)
public:
    ButtonSource();
    virtual ~ButtonSource();

    void BeginFrame() override;
    void OnRawEvent(const nInputEvent* rawEvent) override;
    /// a held button makes a pressed event
    void EndFrame() override;

    bool GetButtonDown() const override { return this->down; }
    bool GetButtonUp() const override { return this->up; }
    /// more downs than ups are waiting to pair
    bool GetButtonPressed() const override;
    bool GetButtonClicked() const override { return this->clicked; }
    bool GetButtonDoubleClicked() const override { return this->doubleClicked; }

    /// the engine's button number of the channel
    void SetButton(int b) { this->button = b; }
    int GetButton() const { return this->button; }

protected:
    Event* OnButtonDown(const vector2& pos, bool hasPos, Event::ButtonType btn);
    Event* OnButtonUp(const vector2& pos, bool hasPos, Event::ButtonType btn);
    Event* OnButtonClicked(const vector2& pos, bool hasPos, Event::ButtonType btn);
    Event* OnButtonDoubleClicked(const vector2& pos, bool hasPos, Event::ButtonType btn);
    /// releases a held button without position, as a focus change does
    void ReleaseHeld();

private:
    /// a raw event of the source's device and button
    void OnButtonEvent(const nInputEvent* rawEvent);
    /// a new event of the type with the button and, when given, the position
    Event* NewButtonEvent(Event::Type type, const vector2& pos, bool hasPos, Event::ButtonType btn);

    int button;
    nArray<Ptr<Event>> buttonDownEvents;
    nArray<Ptr<Event>> buttonUpEvents;
    nArray<Ptr<Event>> clickEvents;
    nArray<Ptr<Event>> doubleClickEvents;
    bool down;
    bool up;
    bool clicked;
    bool doubleClicked;
};

// inline: a button source passes over most of its device's events
inline void ButtonSource::OnRawEvent(const nInputEvent* rawEvent)
{
    if (rawEvent->GetDeviceId() == this->deviceId && rawEvent->GetButton() == this->button)
    {
        this->OnButtonEvent(rawEvent);
    }
    const nInputEvent::Type type = rawEvent->GetType();
    if (nInputEvent::FocusGained == type || nInputEvent::FocusLost == type)
    {
        this->ReleaseHeld();
    }
}
}
#endif

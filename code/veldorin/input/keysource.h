#ifndef INPUT_KEYSOURCE_H
#define INPUT_KEYSOURCE_H
//------------------------------------------------------------------------------
//  Input::KeySource
//
//  A keyboard key, or the typed characters ("keyb0:characters"). Every key
//  source passes on the characters typed; the key itself follows the button
//  rules, with the keyboard's auto-repeat ignored. While any sink listens to
//  a character source (a text field has the keyboard), every key source
//  ignores presses and releases, counted in one mute counter for the class.
//------------------------------------------------------------------------------
#include "input/buttonsource.h"
#include "input/ninputevent.h"

namespace Input
{
class KeySource : public ButtonSource
{
    VL_DECLARE_CLASS(KeySource)
public:
    KeySource();
    virtual ~KeySource();

    void OnRawEvent(const nInputEvent* rawEvent) override;
    /// a character source mutes the key sources while it has a sink
    void OnNumSinksChanged(int numSinks) override;

    /// the engine's key code
    void SetKey(int k) { this->key = k; }
    int GetKey() const { return this->key; }
    void SetCharacterSource(bool b) { this->characterSource = b; }
    bool IsCharacterSource() const { return this->characterSource; }

    /// character sources with a sink now
    static int GetMuteKeyButtons() { return muteKeyButtons; }

private:
    /// a press or release of the source's key
    void OnKey(nInputEvent::Type type);

    int key;
    bool characterSource;
    /// this source adds one to the mute counter
    bool counted;
    static int muteKeyButtons;
};

// inline: a key source reads every keyboard event, and most of them are
// other keys' presses it passes over
inline void KeySource::OnRawEvent(const nInputEvent* rawEvent)
{
    const nInputEvent::Type type = rawEvent->GetType();
    // the window sends the key's release to whoever has the focus then: a
    // key held across a focus change would stay down for good
    if (nInputEvent::FocusGained == type || nInputEvent::FocusLost == type)
    {
        this->ReleaseHeld();
        return;
    }
    if (rawEvent->GetDeviceId() != this->deviceId)
    {
        return;
    }
    if (nInputEvent::Char == type)
    {
        Event* event = this->NewEvent(Event::Character);
        event->SetCharacter(rawEvent->GetChar());
        this->AddEvent(event);
        return;
    }
    if (0 != muteKeyButtons || rawEvent->GetKey() != this->key)
    {
        return;
    }
    this->OnKey(type);
}
}
#endif

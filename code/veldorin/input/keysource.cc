//------------------------------------------------------------------------------
//  input/keysource.cc
//------------------------------------------------------------------------------
#include "input/keysource.h"
#include "input/ninputevent.h"

VL_IMPLEMENT_CLASS(Input::KeySource, Input::ButtonSource)

namespace Input
{
// Shared by every key source: the number of character sources that have a sink now.
int KeySource::muteKeyButtons = 0;

KeySource::KeySource() :
    key(-1),
    characterSource(false),
    counted(false)
{
}

KeySource::~KeySource()
{
    // A counted source gives its count back when it is destroyed, so the key sources are not left
    // muted.
    if (this->counted)
    {
        n_assert(this->muteKeyButtons > 0);
        muteKeyButtons--;
    }
}

void KeySource::OnKey(nInputEvent::Type type)
{
    if (nInputEvent::KeyUp == type)
    {
        // Key events carry no position: a zero position, no mouse position flag, and no mouse
        // button.
        this->OnButtonUp(vector2(0.0f, 0.0f), false, Event::NoButton);
    }
    else if (nInputEvent::KeyDown == type && !this->GetButtonPressed())
    {
        // a key-down while held is the keyboard's auto-repeat
        this->OnButtonDown(vector2(0.0f, 0.0f), false, Event::NoButton);
    }
}

void KeySource::OnNumSinksChanged(int numSinks)
{
    // Only character sources take part in the mute counter.
    if (!this->characterSource)
    {
        return;
    }
    // The counted flag moves the counter by at most one per source; going from 1 to 3 sinks
    // changes nothing.
    if (numSinks >= 1 && !this->counted)
    {
        muteKeyButtons++;
        this->counted = true;
    }
    else if (numSinks < 1 && this->counted)
    {
        muteKeyButtons--;
        this->counted = false;
    }
}
}

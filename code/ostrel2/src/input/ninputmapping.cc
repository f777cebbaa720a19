//------------------------------------------------------------------------------
//  ninputmapping.cc
//------------------------------------------------------------------------------
#include "input/ninputmapping.h"
#include "input/ninputstate.h"

#include <cstring>

// The mapping owns pattern: the destructor unlinks it if needed and deletes it. The times are
// copied, so later server settings do not reach this mapping.
nInputMapping::nInputMapping(const char* name, nInputEvent* pattern, int modifier, double longPressTime,
                             double doubleClickTime) :
    nHashNode(name),
    pattern(pattern),
    longPressTime(longPressTime),
    doubleClickTime(doubleClickTime),
    modifier(modifier)
{
    n_assert2(pattern, "a mapping is made from its parsed channel");
}

nInputMapping::~nInputMapping()
{
    // The server must release the state and clear it through SetState(nullptr) before deleting the
    // mapping.
    n_assert2(nullptr == this->state, "the server releases the state first");
    // pattern came from the server's event pool; if it is still in a list, it is unlinked before
    // delete.
    if (this->pattern->IsLinked())
    {
        this->pattern->Remove();
    }
    delete this->pattern;
}

int nInputMapping::StringToModifier(const char* word)
{
    n_assert(word);
    // Each word maps to one status bit. An unknown word gives 0; Map logs it but keeps the
    // mapping, which then never fires, because IsFiring tests modifier & status.
    static const struct
    {
        const char* word;
        int bit;
    } words[] = {
        {"pressed", Pressed}, {"down", Down}, {"up", Up}, {"longdown", LongDown}, {"long", Long}, {"double", Double},
    };
    for (const auto& w : words)
    {
        if (0 == strcmp(w.word, word))
        {
            return w.bit;
        }
    }
    return 0;
}

void nInputMapping::SetCommand(const char* cmd)
{
    // A null command is stored as an empty string.
    this->command = cmd ? cmd : "";
}

void nInputMapping::SetStale(bool b)
{
    // The stale flag shares the pending word with the press and release bits. EndFrame clears only
    // those two, so stale survives from BeginMap to EndMap.
    if (b)
    {
        this->pending |= PendingStale;
    }
    else
    {
        this->pending &= ~PendingStale;
    }
}

bool nInputMapping::Matches(const nInputEvent* e) const
{
    const nInputEvent* p = this->pattern;
    // Events taken by the console never reach mappings. The device id must match exactly, device
    // number included, so keyb0 and keyb1 patterns differ.
    if (e->IsTakenByConsole() || e->GetDeviceId() != p->GetDeviceId())
    {
        return false;
    }
    const nInputEvent::Type t = e->GetType();
    switch (p->GetType())
    {
    case nInputEvent::KeyDown:
    case nInputEvent::KeyUp:
        // A key pattern matches both the down and the up of its key, whichever of the two types
        // the channel names, so OnEvent sees both edges.
        return (nInputEvent::KeyDown == t || nInputEvent::KeyUp == t) && e->GetKey() == p->GetKey();
    case nInputEvent::Char:
        return nInputEvent::Char == t && e->GetChar() == p->GetChar();
    case nInputEvent::MouseMove:
        return nInputEvent::MouseMove == t;
    case nInputEvent::AxisMove:
        // An axis pattern matches only moves of the same axis number, which is read from the key
        // field.
        return nInputEvent::AxisMove == t && e->GetAxis() == p->GetAxis();
    case nInputEvent::ButtonDown:
    case nInputEvent::ButtonUp:
        // the window sends a second quick click as a double click instead of
        // a press; it still is a press
        return (nInputEvent::ButtonDown == t || nInputEvent::ButtonUp == t || nInputEvent::ButtonDoubleClick == t) &&
               e->GetButton() == p->GetButton();
    default:
        return false;
    }
}

void nInputMapping::BeginFrame(double time)
{
    // Until EndFrame runs, stateValid is false, and IsFiring asserts on it between the two calls.
    this->currentTime = time;
    this->stateValid = false;
    if (this->state)
    {
        this->state->Reset();
    }
    // Only the lasting bits Pressed and Long are kept. The edge bits Down, Up, LongDown and Double
    // last a single frame.
    this->status &= (Pressed | Long);
    // Take longPressTime 0.5 and a press at time 1.0. At a frame at 1.6, the elapsed 0.6 exceeds
    // 0.5, so LongDown is set once, in the frame where Long is first set, and Long is then set
    // every frame until release.
    if ((this->status & Pressed) && (time - this->pressTime) > this->longPressTime)
    {
        if (0 == (this->status & Long))
        {
            this->status |= LongDown;
        }
        this->status |= Long;
    }
}

void nInputMapping::OnEvent(const nInputEvent* e)
{
    if (!this->Matches(e))
    {
        return;
    }
    switch (e->GetType())
    {
    case nInputEvent::KeyDown:
    case nInputEvent::ButtonDown:
    case nInputEvent::ButtonDoubleClick:
        // Several matching presses in one frame collapse into one pending bit.
        this->pending |= PendingPress;
        break;
    case nInputEvent::KeyUp:
    case nInputEvent::ButtonUp:
        this->pending |= PendingRelease;
        break;
    case nInputEvent::AxisMove:
    case nInputEvent::MouseMove:
        // When several moves match in one frame, the last one sets the value.
        this->axisValue = e->GetAxisValue();
        break;
    default:
        break;
    }
}

void nInputMapping::EndFrame()
{
    // A press while already Pressed is ignored, so key repeats do not raise Down again.
    if ((this->pending & PendingPress) && 0 == (this->status & Pressed))
    {
        this->status |= Pressed | Down;
        // The gap is measured between this press and the previous one. With doubleClickTime 0.3, a
        // previous press at 2.0 and this one at 2.2, Double is set. A gap of zero sets no Double.
        const double sinceLast = this->currentTime - this->pressTime;
        if (sinceLast > 0.0 && sinceLast < this->doubleClickTime)
        {
            this->status |= Double;
        }
        this->pressTime = this->currentTime;
    }
    // If a press and a release land in one frame, Pressed is set and cleared again, and both Down
    // and Up are set for that frame.
    if (this->pending & PendingRelease)
    {
        // a long press ends with its release, so the next long press
        // reports longdown again and "long" stops firing
        this->status &= ~(Pressed | Long);
        this->status |= Up;
    }
    this->pending &= ~(PendingPress | PendingRelease);
    this->stateValid = true;
}

bool nInputMapping::IsFiring() const
{
    n_assert(this->stateValid);
    // The mapping fires if any bit of its modifier is in status; a modifier of 0 never fires.
    return 0 != (this->modifier & this->status);
}

void nInputMapping::UpdateState()
{
    if (!this->state)
    {
        return;
    }
    if (this->IsFiring())
    {
        this->state->Fire();
    }
    // The slider is fed every frame, whether or not the mapping fires.
    this->state->AddSlider(this->axisValue);
}

void nInputMapping::ObtainFocus()
{
    // as on a loss: a release of a key that was not held would fire every
    // ".up" mapping and its command
    this->LoseFocus();
}

void nInputMapping::LoseFocus()
{
    // Only a held mapping gets a pending release; the next EndFrame turns it into Up.
    if (this->status & Pressed)
    {
        this->pending |= PendingRelease;
    }
    // The axis value is zeroed so a state's slider does not keep the last reading after focus
    // changes.
    this->axisValue = 0.0f;
}

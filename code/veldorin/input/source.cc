//------------------------------------------------------------------------------
//  input/source.cc
//------------------------------------------------------------------------------
#include "input/source.h"
#include "input/mapping.h"

VL_IMPLEMENT_CLASS(Input::Source, Foundation::RefCounted)

namespace Input
{
Source::Source() :
    deviceId(-1),
    events(0, 16)
{
}

Source::~Source()
{
    this->events.Clear();
}

void Source::BeginFrame()
{
    // Events are cleared before the pool is rewound, so no event still listed from the last frame
    // is handed out again by NewEvent this frame.
    this->events.Clear();
    this->eventPool.Rewind();
}

void Source::EndFrame()
{
}

void Source::EmitEvents(Mapping* mapping)
{
    n_assert(mapping);
    // A frame without events makes no call on the mapping at all.
    if (this->events.Size() > 0)
    {
        mapping->DispatchEvents(this->events);
    }
}

void Source::OnNumSinksChanged(int /*numSinks*/)
{
}

float Source::GetSlider() const
{
    // The base answers no state query; a kind that lacks the override of a query its mapping is
    // asked ends the program here.
    n_fatal_error("VIRTUAL!");
}

bool Source::GetButtonDown() const
{
    n_fatal_error("VIRTUAL!");
}

bool Source::GetButtonUp() const
{
    n_fatal_error("VIRTUAL!");
}

bool Source::GetButtonPressed() const
{
    n_fatal_error("VIRTUAL!");
}

bool Source::GetButtonClicked() const
{
    n_fatal_error("VIRTUAL!");
}

bool Source::GetButtonDoubleClicked() const
{
    n_fatal_error("VIRTUAL!");
}
}

//------------------------------------------------------------------------------
//  ui/windoweventhandler.cc
//------------------------------------------------------------------------------
#include "ui/windoweventhandler.h"
#include "ui/window.h"

VL_IMPLEMENT_FACTORY(UI::WindowEventHandler, UI::EventHandler)

namespace UI
{
WindowEventHandler::WindowEventHandler() :
    window(0)
{
}

WindowEventHandler::~WindowEventHandler()
{
    this->window = 0;
}

void WindowEventHandler::HandleEvent(Event* e)
{
    // The window is a plain pointer set through SetWindow, so an event that arrives before
    // SetWindow trips this assert.
    n_assert2(this->window, "the handler is given its window before events reach it");
    n_assert2(e, "an event is handed on");
    // Window::HandleEvent passes the event on to the window's own handler. A window must therefore
    // not use this handler as its own, or the events would loop forever.
    this->window->HandleEvent(e);
}
}

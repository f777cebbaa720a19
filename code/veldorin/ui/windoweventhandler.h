#ifndef UI_WINDOWEVENTHANDLER_H
#define UI_WINDOWEVENTHANDLER_H
//------------------------------------------------------------------------------
//  UI::WindowEventHandler
//
//  An event handler that passes every event to one window. The window is
//  not counted: the window's owner keeps both alive.
//------------------------------------------------------------------------------
#include "ui/eventhandler.h"

namespace UI
{
class Window;

class WindowEventHandler : public EventHandler
{
    VL_DECLARE_FACTORY(WindowEventHandler)
public:
    WindowEventHandler();
    virtual ~WindowEventHandler();

    void SetWindow(Window* w) { this->window = w; }
    Window* GetWindow() const { return this->window; }
    /// the window's HandleEvent
    void HandleEvent(Event* e) override;

private:
    Window* window;
};
}
#endif

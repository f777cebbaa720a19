#ifndef UI_WINDOW_H
#define UI_WINDOW_H
//------------------------------------------------------------------------------
//  UI::Window
//
//  Placeholder until the user-interface layer is built: a screen named after
//  its graphics resource, with its canvas while open, registered with the
//  user-interface server while open, passing its events to its handler.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "message/port.h"
#include "ui/canvas.h"
#include "ui/event.h"
#include "ui/eventhandler.h"
#include "util/nstring.h"

namespace UI
{
class Window : public Message::Port
{
    VL_DECLARE_FACTORY(Window)
public:
    Window();
    virtual ~Window();

    void SetResourceName(const nString& name) { this->resName = name; }
    const nString& GetResourceName() const { return this->resName; }
    void SetEventHandler(EventHandler* h);
    /// null until set
    EventHandler* GetEventHandler() const { return this->eventHandler.isvalid() ? this->eventHandler.get() : 0; }
    bool IsOpen() const { return this->isOpen; }
    /// null while closed
    Canvas* GetCanvas() const { return this->canvas.isvalid() ? this->canvas.get() : 0; }

    /// builds the canvas and registers with the user-interface server
    virtual void Open();
    virtual void Close();
    /// passes the event to the handler when one is set
    virtual void HandleEvent(Event* e);
    virtual void OnFrame();
    virtual void OnRender();

protected:
    nString resName;

private:
    Ptr<Canvas> canvas;
    Ptr<EventHandler> eventHandler;
    bool isOpen;
};
}
#endif

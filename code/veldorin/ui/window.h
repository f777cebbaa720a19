#ifndef UI_WINDOW_H
#define UI_WINDOW_H
//------------------------------------------------------------------------------
//  UI::Window
//
//  One screen of the user-interface layer, named after its scene resource
//  ("gui/mainmenu" loads "gfxlib:gui/mainmenu.o2"). While open it owns the
//  canvas built from that resource, is in the server's window list, passes
//  the frame's update and rendering to the canvas, and hands the events
//  that reach it to its event handler.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "graphics/resource.h"
#include "mathlib/vector2.h"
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
    /// a window is closed before it goes
    virtual ~Window();

    void SetResourceName(const nString& name) { this->resName = name; }
    const nString& GetResourceName() const { return this->resName; }
    void SetEventHandler(EventHandler* h);
    /// null until set
    EventHandler* GetEventHandler() const { return this->eventHandler.isvalid() ? this->eventHandler.get() : 0; }
    bool IsOpen() const { return this->isOpen; }
    /// null while closed
    Canvas* GetCanvas() const { return this->canvas.isvalid() ? this->canvas.get() : 0; }
    /// null until OnCreate loaded it
    Graphics::Resource* GetGfxResource() const
    {
        return this->gfxResource.isvalid() ? this->gfxResource.get() : 0;
    }

    /// loads the resource by itself (a missing object file is fatal)
    virtual void OnCreate();
    /// builds the canvas and joins the server's windows
    virtual void Open();
    virtual void Close();
    /// logs the event and passes it to the handler when one is set
    virtual void HandleEvent(Event* e);
    virtual void OnFrame();
    virtual void OnRender();
    /// the position (relative screen coordinates) on the canvas
    virtual bool Inside(const vector2& mousePos);

protected:
    nString resName;
    Ptr<Canvas> canvas;

private:
    Ptr<EventHandler> eventHandler;
    Ptr<Graphics::Resource> gfxResource;
    bool isOpen;
};
}
#endif

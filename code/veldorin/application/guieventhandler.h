#ifndef APPLICATION_GUIEVENTHANDLER_H
#define APPLICATION_GUIEVENTHANDLER_H
//------------------------------------------------------------------------------
//  Application::GuiEventHandler
//
//  Passes the events of a GUI state's window back to its state handler. The
//  handler owns the window, which owns this object, so the pointer back is
//  not counted.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "ui/eventhandler.h"

namespace Application
{
class GuiStateHandler;

class GuiEventHandler : public UI::EventHandler
{
    VL_DECLARE_FACTORY(GuiEventHandler)
public:
    GuiEventHandler();
    virtual ~GuiEventHandler();

    /// to the state handler's OnEvent
    void HandleEvent(UI::Event* e) override;

    void SetGuiStateHandler(GuiStateHandler* handler) { this->guiStateHandler = handler; }
    GuiStateHandler* GetGuiStateHandler() const { return this->guiStateHandler; }

private:
    GuiStateHandler* guiStateHandler;
};
}
#endif

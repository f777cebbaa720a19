#ifndef APPLICATION_GUISTATEHANDLER_H
#define APPLICATION_GUISTATEHANDLER_H
//------------------------------------------------------------------------------
//  Application::GuiStateHandler
//
//  Runs a state that shows one user-interface window over an empty world.
//  The window's events come back to OnEvent, which a concrete handler
//  overrides. The window and its event handler exist only while the state is
//  active, so the state must have been left before the handler goes.
//------------------------------------------------------------------------------
#include "application/guieventhandler.h"
#include "application/statehandler.h"
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "ui/event.h"
#include "ui/window.h"

namespace Application
{
class GuiStateHandler : public StateHandler
{
    VL_DECLARE_FACTORY(GuiStateHandler)
public:
    GuiStateHandler();
    virtual ~GuiStateHandler();

    /// builds an empty world and opens the window
    void OnStateEnter(const nString& prevState) override;
    /// closes the window and cleans the world up
    void OnStateLeave(const nString& nextState) override;
    /// one frame; the own name to stay, "Exit" to quit
    nString OnFrame() override;
    /// an event of the window; the base ignores it
    virtual void OnEvent(UI::Event* e);

    /// the resource the window opens; set before the state is entered
    void SetGuiResource(const nString& resName) { this->guiResource = resName; }
    const nString& GetGuiResource() const { return this->guiResource; }
    /// null while the state is not active
    UI::Window* GetWindow() const { return this->window.isvalid() ? this->window.get() : 0; }

private:
    nString guiResource;
    Ptr<UI::Window> window;
    Ptr<GuiEventHandler> eventHandler;
};
}
#endif

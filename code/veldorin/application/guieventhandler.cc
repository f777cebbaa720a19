//------------------------------------------------------------------------------
//  application/guieventhandler.cc
//------------------------------------------------------------------------------
#include "application/guieventhandler.h"
#include "application/guistatehandler.h"

// Creatable through the factory as a UI event handler.
VL_IMPLEMENT_FACTORY(Application::GuiEventHandler, UI::EventHandler)

namespace Application
{
GuiEventHandler::GuiEventHandler() :
    guiStateHandler(0)
{
}

GuiEventHandler::~GuiEventHandler()
{
}

// Each window event goes straight to the owning GuiStateHandler. The handler must be set first, as
// GuiStateHandler::OnStateEnter does before the window opens.
void GuiEventHandler::HandleEvent(UI::Event* e)
{
    n_assert(0 != this->guiStateHandler);
    this->guiStateHandler->OnEvent(e);
}
}

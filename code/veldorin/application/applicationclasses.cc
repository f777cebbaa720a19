//------------------------------------------------------------------------------
//  ApplicationClasses
//------------------------------------------------------------------------------
#include "application/applicationclasses.h"
#include "foundation/factory.h"
#include "application/gamestatehandler.h"
#include "application/guieventhandler.h"
#include "application/guistatehandler.h"

// Registers the three handler classes of the application module with the factory, so they can be
// created by name.
void ApplicationClasses(Foundation::Factory* factory)
{
    // When AddModule answers false, this call registers none of the module's classes.
    if (!factory->AddModule("application"))
    {
        return;
    }
    Application::GameStateHandler::RegisterWithFactory(factory);
    Application::GuiEventHandler::RegisterWithFactory(factory);
    Application::GuiStateHandler::RegisterWithFactory(factory);
}

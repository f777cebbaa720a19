//------------------------------------------------------------------------------
//  InputClasses
//------------------------------------------------------------------------------
#include "input/inputclasses.h"
#include "foundation/factory.h"
#include "input/server.h"

void InputClasses(Foundation::Factory* factory)
{
    // If AddModule refuses the module, the classes are not registered again.
    if (!factory->AddModule("input"))
    {
        return;
    }
    Input::Server::RegisterWithFactory(factory);
}

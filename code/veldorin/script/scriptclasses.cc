//------------------------------------------------------------------------------
//  ScriptClasses
//------------------------------------------------------------------------------
#include "script/scriptclasses.h"
#include "foundation/factory.h"
#include "script/command.h"
#include "script/server.h"

void ScriptClasses(Foundation::Factory* factory)
{
    // When AddModule answers false, the function returns without registering either class.
    if (!factory->AddModule("script"))
    {
        return;
    }
    // Command is registered before Server, the class whose commands it holds.
    Script::Command::RegisterWithFactory(factory);
    Script::Server::RegisterWithFactory(factory);
}

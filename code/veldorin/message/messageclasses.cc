//------------------------------------------------------------------------------
//  MessageClasses
//------------------------------------------------------------------------------
#include "message/messageclasses.h"
#include "foundation/factory.h"
#include "message/dispatcher.h"
#include "message/server.h"

void MessageClasses(Foundation::Factory* factory)
{
    // When AddModule reports false for the module name, registration is skipped, which keeps
    // repeated calls from registering the classes twice.
    if (!factory->AddModule("message"))
    {
        return;
    }
    Message::Dispatcher::RegisterWithFactory(factory);
    Message::Server::RegisterWithFactory(factory);
}

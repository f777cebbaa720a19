//------------------------------------------------------------------------------
//  VfxClasses
//------------------------------------------------------------------------------
#include "vfx/vfxclasses.h"
#include "foundation/factory.h"
#include "vfx/bank.h"
#include "vfx/effecthandler.h"
#include "vfx/server.h"

void VfxClasses(Foundation::Factory* factory)
{
    // A false from AddModule returns before any class is registered, so the three registrations
    // below run only when the module is added.
    if (!factory->AddModule("vfx"))
    {
        return;
    }
    VFX::Server::RegisterWithFactory(factory);
    VFX::Bank::RegisterWithFactory(factory);
    VFX::EffectHandler::RegisterWithFactory(factory);
}

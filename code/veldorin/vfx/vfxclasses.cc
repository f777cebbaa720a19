//------------------------------------------------------------------------------
//  VfxClasses
//------------------------------------------------------------------------------
#include "vfx/vfxclasses.h"
#include "foundation/factory.h"
#include "vfx/server.h"

void VfxClasses(Foundation::Factory* factory)
{
    if (!factory->AddModule("vfx"))
    {
        return;
    }
    VFX::Server::RegisterWithFactory(factory);
}

//------------------------------------------------------------------------------
//  KyClasses
//------------------------------------------------------------------------------
#include "ky/kyclasses.h"
#include "foundation/factory.h"
#include "ky/firemsg.h"
#include "ky/healthmsg.h"
#include "ky/respawn.h"

void KyClasses(Foundation::Factory* factory)
{
    // the game's properties and managers join here as they are written
    if (!factory->AddModule("ky"))
    {
        return;
    }
    Message::FireMsg::RegisterWithFactory(factory);
    Message::HealthMsg::RegisterWithFactory(factory);
    Message::Respawn::RegisterWithFactory(factory);
}

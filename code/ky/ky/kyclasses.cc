//------------------------------------------------------------------------------
//  KyClasses
//------------------------------------------------------------------------------
#include "ky/kyclasses.h"
#include "foundation/factory.h"

void KyClasses(Foundation::Factory* factory)
{
    // the game's properties and managers join here as they are written
    factory->AddModule("ky");
}

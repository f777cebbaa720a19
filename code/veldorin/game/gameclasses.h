#ifndef GAMECLASSES_H
#define GAMECLASSES_H
//------------------------------------------------------------------------------
//  GameClasses: registers the creatable classes of the game object model with the
//  factory, once per process. Start-up calls every module's function in
//  layer order (see application/frameworkclasses.h).
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void GameClasses(Foundation::Factory* factory);

#endif

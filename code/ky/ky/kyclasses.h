#ifndef KY_KYCLASSES_H
#define KY_KYCLASSES_H
//------------------------------------------------------------------------------
//  KyClasses: registers the game's creatable classes with the factory,
//  after the framework's, once per process.
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void KyClasses(Foundation::Factory* factory);

#endif

#ifndef APPLICATION_FRAMEWORKCLASSES_H
#define APPLICATION_FRAMEWORKCLASSES_H
//------------------------------------------------------------------------------
//  FrameworkClasses: registers the creatable classes of every framework
//  module with the factory, lowest layer first. The application calls it at
//  the start of Open; a game registers its own classes after it. Calling it
//  again changes nothing.
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void FrameworkClasses(Foundation::Factory* factory);

#endif

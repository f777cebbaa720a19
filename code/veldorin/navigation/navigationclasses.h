#ifndef NAVIGATIONCLASSES_H
#define NAVIGATIONCLASSES_H
//------------------------------------------------------------------------------
//  NavigationClasses: registers the creatable classes of the navigation layer with the
//  factory, once per process. Start-up calls every module's function in
//  layer order (see application/frameworkclasses.h).
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void NavigationClasses(Foundation::Factory* factory);

#endif

#ifndef APPLICATIONCLASSES_H
#define APPLICATIONCLASSES_H
//------------------------------------------------------------------------------
//  ApplicationClasses: registers the creatable classes of the application with the
//  factory, once per process. Start-up calls every module's function in
//  layer order (see application/frameworkclasses.h).
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void ApplicationClasses(Foundation::Factory* factory);

#endif

#ifndef PROPERTIESCLASSES_H
#define PROPERTIESCLASSES_H
//------------------------------------------------------------------------------
//  PropertiesClasses: registers the creatable classes of the standard properties with the
//  factory, once per process. Start-up calls every module's function in
//  layer order (see application/frameworkclasses.h).
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void PropertiesClasses(Foundation::Factory* factory);

#endif

#ifndef MANAGERSCLASSES_H
#define MANAGERSCLASSES_H
//------------------------------------------------------------------------------
//  ManagersClasses: registers the creatable classes of the managers with the
//  factory, once per process. Start-up calls every module's function in
//  layer order (see application/frameworkclasses.h).
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void ManagersClasses(Foundation::Factory* factory);

#endif

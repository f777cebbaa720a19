#ifndef PHYSICSCLASSES_H
#define PHYSICSCLASSES_H
//------------------------------------------------------------------------------
//  PhysicsClasses: registers the creatable classes of the physics layer with the
//  factory, once per process. Start-up calls every module's function in
//  layer order (see application/frameworkclasses.h).
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void PhysicsClasses(Foundation::Factory* factory);

#endif

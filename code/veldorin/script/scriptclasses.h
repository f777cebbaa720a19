#ifndef SCRIPTCLASSES_H
#define SCRIPTCLASSES_H
//------------------------------------------------------------------------------
//  ScriptClasses: registers the creatable classes of the framework script layer with the
//  factory, once per process. Start-up calls every module's function in
//  layer order (see application/frameworkclasses.h).
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void ScriptClasses(Foundation::Factory* factory);

#endif

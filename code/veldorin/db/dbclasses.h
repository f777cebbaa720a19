#ifndef DBCLASSES_H
#define DBCLASSES_H
//------------------------------------------------------------------------------
//  DbClasses: registers the creatable classes of the world database layer with the
//  factory, once per process. Start-up calls every module's function in
//  layer order (see application/frameworkclasses.h).
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void DbClasses(Foundation::Factory* factory);

#endif

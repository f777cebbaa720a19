#ifndef MSGCLASSES_H
#define MSGCLASSES_H
//------------------------------------------------------------------------------
//  MsgClasses: registers the creatable classes of the framework messages with the
//  factory, once per process. Start-up calls every module's function in
//  layer order (see application/frameworkclasses.h).
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void MsgClasses(Foundation::Factory* factory);

#endif

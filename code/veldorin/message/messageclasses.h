#ifndef MESSAGECLASSES_H
#define MESSAGECLASSES_H
//------------------------------------------------------------------------------
//  MessageClasses: registers the creatable classes of the message layer with the
//  factory, once per process. Start-up calls every module's function in
//  layer order (see application/frameworkclasses.h).
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void MessageClasses(Foundation::Factory* factory);

#endif

#ifndef INPUTCLASSES_H
#define INPUTCLASSES_H
//------------------------------------------------------------------------------
//  InputClasses: registers the creatable classes of the input layer with the
//  factory, once per process. Start-up calls every module's function in
//  layer order (see application/frameworkclasses.h).
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void InputClasses(Foundation::Factory* factory);

#endif

#ifndef UICLASSES_H
#define UICLASSES_H
//------------------------------------------------------------------------------
//  UiClasses: registers the creatable classes of the user-interface layer with the
//  factory, once per process. Start-up calls every module's function in
//  layer order (see application/frameworkclasses.h).
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void UiClasses(Foundation::Factory* factory);

#endif

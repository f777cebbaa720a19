#ifndef VFXCLASSES_H
#define VFXCLASSES_H
//------------------------------------------------------------------------------
//  VfxClasses: registers the creatable classes of the visual-effects layer with the
//  factory, once per process. Start-up calls every module's function in
//  layer order (see application/frameworkclasses.h).
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void VfxClasses(Foundation::Factory* factory);

#endif

#ifndef GRAPHICSCLASSES_H
#define GRAPHICSCLASSES_H
//------------------------------------------------------------------------------
//  GraphicsClasses: registers the creatable classes of the graphics layer with the
//  factory, once per process. Start-up calls every module's function in
//  layer order (see application/frameworkclasses.h).
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void GraphicsClasses(Foundation::Factory* factory);

#endif

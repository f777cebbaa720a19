#ifndef LOADERCLASSES_H
#define LOADERCLASSES_H
//------------------------------------------------------------------------------
//  LoaderClasses: registers the creatable classes of the loaders with the
//  factory, once per process. Start-up calls every module's function in
//  layer order (see application/frameworkclasses.h).
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void LoaderClasses(Foundation::Factory* factory);

#endif

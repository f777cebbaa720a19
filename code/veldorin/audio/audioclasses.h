#ifndef AUDIOCLASSES_H
#define AUDIOCLASSES_H
//------------------------------------------------------------------------------
//  AudioClasses: registers the creatable classes of the audio layer with the
//  factory, once per process. Start-up calls every module's function in
//  layer order (see application/frameworkclasses.h).
//------------------------------------------------------------------------------
namespace Foundation
{
class Factory;
}

void AudioClasses(Foundation::Factory* factory);

#endif

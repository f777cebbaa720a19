#ifndef PLATFORM_SYSTEM_DEVICEPROBE_H
#define PLATFORM_SYSTEM_DEVICEPROBE_H
//------------------------------------------------------------------------------
//  Start-up probes: can this machine give us a rendering context and a sound
//  device at all? Each probe opens the device once through SDL and closes it
//  again, leaving SDL as it found it. SDL's driver variables apply, so
//  headless runs probe its offscreen (GL works) and dummy (no GL) drivers.
//------------------------------------------------------------------------------

namespace platform
{
/// True when an OpenGL context can be created on a hidden window.
bool CanOpenGraphicsContext();
/// True when the default audio output device can be opened.
bool CanOpenAudioDevice();
}
#endif

#ifndef PLATFORM_SYSTEM_DEVICEPROBE_H
#define PLATFORM_SYSTEM_DEVICEPROBE_H
//------------------------------------------------------------------------------
//  Start-up probes: can this machine give us a rendering context and a sound
//  device at all? Each probe asks SDL and leaves SDL as it found it.
//  SDL's driver variables apply, so headless runs probe its offscreen (GL
//  works) and dummy (no GL) drivers.
//------------------------------------------------------------------------------

namespace platform
{
/// Unless the caller chose an SDL video driver, rules out the ones that
/// cannot work: SDL would probe Wayland even without a reachable Wayland
/// display, and the probe prints its complaint before the program's own
/// log starts. Without any display the offscreen driver is chosen, with an
/// X display only the X11 one. Called before SDL video starts.
void ChooseVideoDriver();
/// Starts SDL's video on the chosen driver (ChooseVideoDriver first). An X
/// server whose last client just left starts over and turns new connections
/// away for that moment: so does a bare server, on which a program's own
/// probe was the only client a moment before. A start that fails is tried
/// again for about half a second before it counts as failed.
bool StartVideo();
/// True when the video driver loads its OpenGL library and display (without
/// a display: when EGL offers surfaceless contexts); makes neither a window
/// nor a context.
bool CanOpenGraphicsContext();
/// True when the audio driver starts and has an output device; opens none.
bool CanOpenAudioDevice();
}
#endif

#ifndef PLATFORM_WINDOW_WINDOWSYSTEMERRORS_H
#define PLATFORM_WINDOW_WINDOWSYSTEMERRORS_H
//------------------------------------------------------------------------------
//  Errors the window system reports about requests of the program. Xlib
//  ends the process on any protocol error it was not told to expect, and a
//  window manager can make a sound request fail: SDL asks for the keyboard
//  focus when the manager offers it, and the manager may hide the window
//  before that request arrives. Such errors are caught and kept as lines
//  for the program's log; the program goes on.
//------------------------------------------------------------------------------
#include <string>
#include <vector>

namespace platform
{
namespace window
{
/// Catches the errors of the window system that the SDL window (an
/// SDL_Window*) is on, from now on; nothing for other back ends.
void CatchWindowSystemErrors(void* sdlWindow);

/// The errors caught since the last call, oldest first; at most the last
/// 64 are kept.
std::vector<std::string> TakeWindowSystemErrors();
}
}
#endif

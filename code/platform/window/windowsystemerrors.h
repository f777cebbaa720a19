#ifndef PLATFORM_WINDOW_WINDOWSYSTEMERRORS_H
#define PLATFORM_WINDOW_WINDOWSYSTEMERRORS_H
//------------------------------------------------------------------------------
//  What the window system does to the program behind its back.
//
//  Errors about its requests: Xlib ends the process on any protocol error it
//  was not told to expect, and a window manager can make a sound request
//  fail (SDL asks for the keyboard focus when the manager offers it, and the
//  manager may hide the window before that request arrives). Such errors
//  are caught and kept as lines for the program's log; the program goes on.
//
//  A window destroyed by another program (any client of the display may):
//  SDL does not say so, so its raw window-system events are watched for it.
//
//  The connection to the display lost (the server ended, or a client killed
//  the program's connection): Xlib cannot go on. The program's notice gets
//  one line for its log, then the process ends with DisplayLostExitStatus.
//------------------------------------------------------------------------------
#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;

namespace platform
{
namespace window
{
/// the exit status of a process whose display connection was lost
const int DisplayLostExitStatus = 4;

/// Catches the errors of the window system that the SDL window (an
/// SDL_Window*) is on, from now on, and watches the window for its
/// destruction; nothing for other back ends.
void CatchWindowSystemErrors(void* sdlWindow);
/// Stops watching the SDL window (an SDL_Window*) before it is destroyed.
void ForgetWindowSystemWindow(void* sdlWindow);

/// The errors caught since the last call, oldest first; at most the last
/// 64 are kept. Errors about a window found destroyed from outside are
/// left out: they follow from its loss.
std::vector<std::string> TakeWindowSystemErrors();

/// The SDL window id of a watched window that a window-system event of SDL
/// (SDL_SYSWMEVENT) tells destroyed; 0 for any other event.
uint32_t DestroyedWindowOf(const SDL_Event& e);

/// Who hears of a lost display connection, with one line to log (written
/// to standard error while nobody is set); it may not return to Xlib, the
/// process ends right after it.
void SetDisplayLostNotice(void (*notice)(const char* line));
}
}
#endif

#ifndef PLATFORM_WINDOW_SDLINPUT_H
#define PLATFORM_WINDOW_SDLINPUT_H
//------------------------------------------------------------------------------
//  SDL's events of our windows into the message queue.
//
//  Only window, keyboard, text, mouse and quit events are taken from SDL's
//  queue; other events (audio, joysticks) stay for whoever reads them.
//------------------------------------------------------------------------------
#include <cstdint>

namespace platform
{
namespace window
{
class MessageQueue;

/// Moves SDL's pending events into the queue; nothing while SDL video is
/// not running.
void PumpSdlEvents(MessageQueue& queue);
/// The virtual key of an SDL key code (SDL_Keycode), VkNone for keys
/// without one.
uint32_t VirtualKeyFromSdl(int32_t sdlKey);
}
}
#endif

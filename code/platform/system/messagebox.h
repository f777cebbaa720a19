#ifndef PLATFORM_SYSTEM_MESSAGEBOX_H
#define PLATFORM_SYSTEM_MESSAGEBOX_H
//------------------------------------------------------------------------------
//  Modal message box with one Ok button.
//
//  With a display it is an SDL message box; without one (no DISPLAY or
//  WAYLAND_DISPLAY, or SDL told to use its offscreen or dummy video driver)
//  the caption and text go to standard error, so headless runs and tests
//  never block on a window nobody can close.
//------------------------------------------------------------------------------

namespace platform
{
/// Flags of MessageBox(); or them together.
enum MessageBoxFlags
{
    MB_OK = 0,
    MB_ICONERROR = 0x0010,
    MB_ICONINFORMATION = 0x0040,
    MB_SETFOREGROUND = 0x10000,  ///< best effort: new boxes come to the front anyway
    MB_TOPMOST = 0x40000,        ///< best effort: SDL has no "always on top" box
};

/// True when a message box can appear on a display.
bool MessageBoxDisplayAvailable();

/// Shows text under caption and returns when the user closed the box.
/// Returns true when a box was shown, false when the text went to standard
/// error instead (no display, or the box could not be created).
bool MessageBox(const char* text, const char* caption, unsigned flags);
}
#endif

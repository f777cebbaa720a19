#ifndef PLATFORM_VIDEO_OVERLAYWINDOW_H
#define PLATFORM_VIDEO_OVERLAYWINDOW_H
//------------------------------------------------------------------------------
//  The video window on a display: a borderless SDL window that never takes
//  the focus, kept above its owner at a rectangle of the owner's client
//  area, showing a BGRA image stretched to the rectangle. The part of the
//  rectangle outside the owner's client area is cut off, as a child window
//  is clipped by its parent.
//
//  Only owners with an SDL window get one; for a headless owner every call
//  does nothing.
//------------------------------------------------------------------------------
#include <cstdint>

namespace platform
{
namespace video
{
class OverlayWindow
{
public:
    OverlayWindow() = default;
    ~OverlayWindow();
    OverlayWindow(const OverlayWindow&) = delete;
    OverlayWindow& operator=(const OverlayWindow&) = delete;

    /// shows the image (width x height BGRA, `pitch` bytes per row) in the
    /// rectangle of the owner's client area
    void Show(uint32_t ownerWindowId, long left, long top, long width, long height, const uint8_t* bgra,
              int imageWidth, int imageHeight, int pitch);
    void Hide();
    /// hides the mouse cursor over the display while set
    void HideCursor(bool hide);

private:
    void* window = nullptr;
    bool cursorHidden = false;
};
}
}
#endif

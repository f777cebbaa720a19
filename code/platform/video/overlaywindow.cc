//------------------------------------------------------------------------------
//  platform::video::OverlayWindow
//------------------------------------------------------------------------------
#include "platform/video/overlaywindow.h"
#include "platform/window/window.h"

#include <SDL.h>

#include <algorithm>

namespace platform
{
namespace video
{
// Restores the cursor first, so a hidden cursor does not outlast the overlay.
OverlayWindow::~OverlayWindow()
{
    this->HideCursor(false);
    if (this->window)
    {
        SDL_DestroyWindow(static_cast<SDL_Window*>(this->window));
    }
}

void OverlayWindow::Show(uint32_t ownerWindowId, long left, long top, long width, long height, const uint8_t* bgra,
                         int imageWidth, int imageHeight, int pitch)
{
    window::Window* owner = window::Window::FromId(ownerWindowId);
    // An unknown or headless owner, or any size of 0 or below, hides instead of drawing; this also
    // keeps the divisions by width and height below off zero.
    if (!owner || owner->IsHeadless() || width <= 0 || height <= 0 || imageWidth <= 0 || imageHeight <= 0)
    {
        this->Hide();
        return;
    }
    auto* ownerWindow = static_cast<SDL_Window*>(owner->NativeHandle());
    int ownerX = 0;
    int ownerY = 0;
    int ownerW = 0;
    int ownerH = 0;
    SDL_GetWindowPosition(ownerWindow, &ownerX, &ownerY);
    SDL_GetWindowSize(ownerWindow, &ownerW, &ownerH);
    // the visible part of the rectangle and the part of the image it shows
    const long visLeft = std::max(0L, left);
    const long visTop = std::max(0L, top);
    const long visRight = std::min(long(ownerW), left + width);
    const long visBottom = std::min(long(ownerH), top + height);
    if (visRight <= visLeft || visBottom <= visTop)
    {
        this->Hide();
        return;
    }
    SDL_Rect src;
    // Maps the visible part back into image pixels proportionally; continuing the example with an
    // 800-pixel image, src.x = 100*800/400 = 200 and src.w = 200*800/400 = 400. The max(1) keeps a
    // strong downscale from rounding a side to 0.
    src.x = int((visLeft - left) * imageWidth / width);
    src.y = int((visTop - top) * imageHeight / height);
    src.w = std::max(1, int((visRight - visLeft) * imageWidth / width));
    src.h = std::max(1, int((visBottom - visTop) * imageHeight / height));
    const int w = int(visRight - visLeft);
    const int h = int(visBottom - visTop);

    auto* win = static_cast<SDL_Window*>(this->window);
    // The window is made on the first visible Show; if creation fails nothing is drawn and the
    // next Show tries again.
    if (!win)
    {
        // SDL places windows in screen coordinates, hence the owner's position plus the visible
        // offset.
        win = SDL_CreateWindow("", ownerX + int(visLeft), ownerY + int(visTop), w, h,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_TOOLTIP |
                                   SDL_WINDOW_ALWAYS_ON_TOP);
        if (!win)
        {
            return;
        }
        this->window = win;
    }
    // Set on every call so the overlay follows the owner when it moves or resizes.
    SDL_SetWindowPosition(win, ownerX + int(visLeft), ownerY + int(visTop));
    SDL_SetWindowSize(win, w, h);
    SDL_ShowWindow(win);
    SDL_Surface* target = SDL_GetWindowSurface(win);
    // Wraps the caller's pixels in place; packed ARGB8888 lays bytes out as B, G, R, A on
    // little-endian machines.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bgra), imageWidth, imageHeight,
                                                            32, pitch, SDL_PIXELFORMAT_ARGB8888);
    if (target && image)
    {
        // No blending, so each frame replaces the window's previous contents.
        SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(image, &src, target, nullptr);
        SDL_UpdateWindowSurface(win);
    }
    // Freeing the wrapper leaves the caller's pixels untouched.
    SDL_FreeSurface(image);
}

void OverlayWindow::Hide()
{
    // The window is kept for the next Show rather than destroyed.
    if (this->window)
    {
        SDL_HideWindow(static_cast<SDL_Window*>(this->window));
    }
}

void OverlayWindow::HideCursor(bool hide)
{
    if (hide == this->cursorHidden)
    {
        return;
    }
    this->cursorHidden = hide;
    // The flag is recorded even without SDL video, so later calls compare against it consistently.
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
    }
}
}
}

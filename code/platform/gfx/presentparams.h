#ifndef PLATFORM_GFX_PRESENTPARAMS_H
#define PLATFORM_GFX_PRESENTPARAMS_H
//------------------------------------------------------------------------------
//  How a device presents: back buffer, depth buffer, window.
//
//  deviceWindow is the window to show frames in (an SDL_Window* on the GL
//  device, created with SDL_WINDOW_OPENGL); null renders headless. The back
//  buffer is always an offscreen target of the given size.
//------------------------------------------------------------------------------
#include "platform/gfx/format.h"

#include <cstdint>

namespace platform
{
namespace gfx
{
enum class SwapEffect : uint32_t
{
    Discard = 1,
    Flip = 2,
    Copy = 3,
};

enum class PresentInterval : uint32_t
{
    Default = 0,     ///< wait for vertical sync
    Immediate,
};

enum PresentFlags : uint32_t
{
    PresentLockableBackBuffer = 1u << 0,
    PresentDiscardDepthStencil = 1u << 1,
};

struct PresentParams
{
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    Format backBufferFormat = Format::X8R8G8B8;
    uint32_t backBufferCount = 1;
    uint32_t multiSampleType = 0;
    uint32_t multiSampleQuality = 0;
    SwapEffect swapEffect = SwapEffect::Discard;
    void* deviceWindow = nullptr;
    bool windowed = true;
    bool enableAutoDepthStencil = true;
    Format autoDepthStencilFormat = Format::D24S8;
    uint32_t flags = 0;
    uint32_t refreshRate = 0;
    PresentInterval presentationInterval = PresentInterval::Default;
};
}
}
#endif

#ifndef PLATFORM_GFX_DEVICESTATE_H
#define PLATFORM_GFX_DEVICESTATE_H
//------------------------------------------------------------------------------
//  Everything a device remembers between calls: bindings and states.
//
//  The device's setters write here and raise the dirty flags; back ends
//  that render (GL) apply the dirty parts before a draw or clear and lower
//  the flags.
//------------------------------------------------------------------------------
#include "platform/gfx/light.h"
#include "platform/gfx/renderstate.h"
#include "platform/gfx/samplerstate.h"
#include "platform/gfx/types.h"

#include <cstdint>

namespace platform
{
namespace gfx
{
class BaseTexture;
class IndexBuffer;
class Program;
class Surface;
class VertexBuffer;
class VertexDeclaration;

const uint32_t MaxStreams = 16;
const uint32_t MaxRenderTargets = 4;
const uint32_t MaxClipPlanes = 6;

struct StreamSource
{
    VertexBuffer* buffer = nullptr;
    uint32_t offset = 0;
    uint32_t stride = 0;
    StreamFrequency frequency = StreamFrequency::PerVertex;
    uint32_t divider = 1;
};

struct DeviceState
{
    DeviceState();

    uint32_t renderStates[uint32_t(RenderState::NumRenderStates)];
    uint32_t samplerStates[MaxSamplers][uint32_t(SamplerState::NumSamplerStates)];
    BaseTexture* textures[MaxSamplers] = {};
    StreamSource streams[MaxStreams];
    IndexBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
    Program* program = nullptr;
    Surface* renderTargets[MaxRenderTargets] = {};
    Surface* depthStencil = nullptr;
    Viewport viewport;
    Rect scissorRect;
    float clipPlanes[MaxClipPlanes][4] = {};
    Light lights[MaxLights];
    bool lightEnabled[MaxLights] = {};
    bool softwareVertexProcessing = false;
    bool inScene = false;

    // dirty flags for rendering back ends
    bool renderStatesDirty = true;
    uint32_t samplersDirty = 0xFFFF;   ///< bit per unit (states or texture)
    bool streamsDirty = true;          ///< streams, indices or declaration
    bool targetsDirty = true;          ///< render targets or depth-stencil
    bool viewportDirty = true;
    bool scissorDirty = true;
    bool clipPlanesDirty = true;
    bool lightsDirty = true;           ///< lights or the Ambient state
};
}
}
#endif

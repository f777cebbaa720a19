/*
 * Builds a DeviceState whose render states, and every sampler unit's states, start at the values
 * RenderStateDefault and SamplerStateDefault give.
 */
#include "platform/gfx/devicestate.h"

namespace platform
{
namespace gfx
{
DeviceState::DeviceState()
{
    for (uint32_t i = 0; i < uint32_t(RenderState::NumRenderStates); ++i)
    {
        this->renderStates[i] = RenderStateDefault(RenderState(i));
    }
    // Every sampler unit starts with the same defaults.
    for (uint32_t u = 0; u < MaxSamplers; ++u)
    {
        for (uint32_t i = 0; i < uint32_t(SamplerState::NumSamplerStates); ++i)
        {
            this->samplerStates[u][i] = SamplerStateDefault(SamplerState(i));
        }
    }
}
}
}

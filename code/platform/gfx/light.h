#ifndef PLATFORM_GFX_LIGHT_H
#define PLATFORM_GFX_LIGHT_H
//------------------------------------------------------------------------------
//  Fixed-function lights and the uniform block that holds them.
//
//  Core GL has no fixed-function lighting, so the device keeps the lights
//  set with SetLight/LightEnable and the Ambient render state in a uniform
//  block that every program may read (std140, binding LightBlockBinding):
//
//      struct gfx_LightData {
//          vec4 diffuse;
//          vec4 specular;
//          vec4 ambient;
//          vec4 position;     // xyz, w = range
//          vec4 direction;    // xyz, w = falloff
//          vec4 attenuation;  // att0, att1, att2, 0
//          vec4 cone;         // theta, phi, type (0 off, 1 point, 2 spot,
//                             // 3 directional), 0
//      };
//      layout(std140) uniform gfx_Lights {
//          vec4 gfx_Ambient;          // the Ambient render state
//          gfx_LightData gfx_Light[8];
//      };
//
//  The declaration is part of the prelude the device adds to every program
//  (program.h), so effects just use gfx_Ambient and gfx_Light[i].
//------------------------------------------------------------------------------
#include "platform/gfx/types.h"

#include <cstdint>

namespace platform
{
namespace gfx
{
enum class LightType : uint32_t
{
    Point = 1,
    Spot = 2,
    Directional = 3,
};

struct Light
{
    LightType type = LightType::Directional;
    ColorValue diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    ColorValue specular;
    ColorValue ambient;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float direction[3] = {0.0f, 0.0f, 1.0f};
    float range = 0.0f;
    float falloff = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float theta = 0.0f;
    float phi = 0.0f;
};

/// Lights the block holds.
const uint32_t MaxLights = 8;
/// Uniform block binding points of the device's blocks.
const uint32_t DeviceBlockBinding = 0;
const uint32_t LightBlockBinding = 1;

/// The gfx_Lights block as it lies in memory (std140).
struct LightBlock
{
    float ambient[4];
    struct Entry
    {
        float diffuse[4];
        float specular[4];
        float ambient[4];
        float position[4];
        float direction[4];
        float attenuation[4];
        float cone[4];
    } light[MaxLights];
};
}
}
#endif

//------------------------------------------------------------------------------
//  lib/grade.fxh
//
//  The grading of a scene drawn straight onto the screen: where the post
//  effect would only grade the picture (no bloom), the render path's
//  section "graded" draws the scene with the "...Graded" techniques, which
//  grade each pixel as they draw it, and leaves the post pass out. Its
//  scene pass (effect "grade.fx") binds the post-effect render variables to
//  these shared parameters, the same ones the post pass reads:
//
//      Saturation              Weight (0 grey .. 1 as drawn)
//      Balance                 Color2 (multiplies the colour)
//      Luminance               Color1 (weights of grey)
//      NoiseIntensity          Intensity3 (film grain, from NoiseMap0)
//      NoiseScale              Scale (grain tiles across the screen)
//      NoiseFrequency          Frequency (grain changes per second)
//      FogColor                FogColor (tints by its alpha)
//
//  (Saturation and Color0 are other effects' own parameters: the sky's
//  per-channel saturation, a hull's rim colour.) Only that pass sets them.
//
//  The arithmetic is the post effect's (post.fx), so the picture is the
//  same but for rounding: the colour a shader draws is clamped as the
//  scene picture would hold it, then graded, then the fog and the grain
//  are added. Glows added to what is drawn already take the grading alone:
//  the fog and the grain are in the pixel once.
//------------------------------------------------------------------------------
#pragma once
#include "lib/shared.fxh"

shared float Weight = 1;
shared float4 Color2 = {1, 1, 1, 1};
shared float4 Color1 = {0.299, 0.587, 0.114, 0};
shared float Intensity3 = 0;
shared float Scale = 10;
shared float Frequency = 25;
shared float4 FogColor = {0, 0, 0, 0};
shared texture NoiseMap0;

// one tile of 64 x 64 grains, each a grey value around 0.5
sampler2D gradeGrainMap = sampler_state
{
    Texture = <NoiseMap0>;
    AddressU = Wrap;
    AddressV = Wrap;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
};

glsl
{
// a colour as the scene picture would hold it, greyed by the saturation
// and multiplied by the balance faded by the fog
vec3 GradeGlow(vec3 color)
{
    vec3 held = clamp(color, 0.0, 1.0);
    float grey = dot(held, Color1.rgb);
    return mix(vec3(grey), held, Weight) * (Color2.rgb * (1.0 - FogColor.a));
}

// the graded colour of a pixel (gfx_PixelPosition()): the fog's share and
// the grain of this grain step added
vec3 Graded(vec3 color, vec2 pixel)
{
    vec3 held = clamp(color, 0.0, 1.0);
    float grey = dot(held, Color1.rgb);
    vec3 graded = mix(vec3(grey), held, Weight) * (Color2.rgb * (1.0 - FogColor.a)) + FogColor.rgb * FogColor.a;
    // the tile repeated Scale times across the screen, no grain below a
    // pixel; each of the Frequency steps a second shifts it elsewhere
    vec2 cells = min(DisplayResolution.xy, vec2(max(Scale, 1.0) * 64.0));
    vec2 shift = floor(fract(vec2(0.6180340, 0.7548777) * floor(Time * Frequency)) * 64.0);
    ivec2 at = ivec2(mod(floor(pixel / DisplayResolution.xy * cells) + shift, 64.0));
    return graded + vec3(texelFetch(gradeGrainMap, at, 0).r - 0.5) * Intensity3;
}
}

//------------------------------------------------------------------------------
//  lib/shared.fxh
//
//  The parameters the engine sets on its shared effect ("shared.fx") and
//  which every effect of the pool sees. An effect includes this file to
//  read them; declaring one here with another type breaks every effect.
//
//  Matrices are the engine's: row vectors, translation in row 3. In GLSL
//  "M * v" is the engine's "v * M" (they are uploaded untransposed).
//------------------------------------------------------------------------------
#pragma once

// transforms
shared float4x4 Model;
shared float4x4 InvModel;
shared float4x4 View;
shared float4x4 InvView;
shared float4x4 Projection;
shared float4x4 ModelView;
shared float4x4 InvModelView;
shared float4x4 ModelViewProjection;
shared float4x4 TextureTransform0;
shared float4x4 TextureTransform1;
shared float4x4 TextureTransform2;
shared float4x4 TextureTransform3;

// the eye: world position, view direction, position in model space
shared float4 EyePos = {0, 0, 0, 1};
shared float4 EyeDir = {0, 0, -1, 0};
shared float4 ModelEyePos = {0, 0, 0, 1};

// the light of the current light pass (light mode "Shader"): LightPos is a
// world position, or for a directional light the direction towards it
shared float4 LightPos = {0, 0, 1, 1};
shared int LightType = 1;        // 0 point, 1 directional, 2 spot
shared float LightRange = 1000;
shared float4 LightDiffuse = {1, 1, 1, 1};
shared float4 LightSpecular = {1, 1, 1, 1};
shared float4 LightAmbient = {0.2, 0.2, 0.2, 1};
shared float4 ShadowIndex = {1, 0, 0, 0};

// frame values
shared float Time;
shared float4 DisplayResolution = {1024, 768, 0, 0};
shared float4 HalfPixelSize = {0.00048828125, 0.00065104167, 0, 0};
// the part of the screen a tile of a tiled screenshot covers (left, right,
// top, bottom in 0..1); the whole screen outside a tiled screenshot
shared float4 RendertargetOffSet = {0, 1, 0, 1};

glsl
{
// Diffuse lighting of a surface point by the shared light (ambient plus
// Lambert; point and spot lights fade out linearly towards their range).
vec4 SharedLight(vec3 worldPos, vec3 worldNormal)
{
    vec3 toLight = LightPos.xyz - worldPos;
    float fade = clamp(1.0 - length(toLight) / max(LightRange, 0.0001), 0.0, 1.0);
    if (LightType == 1)
    {
        toLight = LightPos.xyz;
        fade = 1.0;
    }
    vec3 n = normalize(worldNormal);
    float lambert = max(dot(n, normalize(toLight)), 0.0);
    return vec4(LightAmbient.rgb + LightDiffuse.rgb * lambert * fade, 1.0);
}
}

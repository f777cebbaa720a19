//------------------------------------------------------------------------------
//  post.fx
//
//  The full-screen pass after the scene: reads the scene picture
//  (DiffMap0) and grades it by the post-effect render variables, which the
//  render path binds to these parameters:
//
//      Saturation              Saturation (0 grey .. 1 as drawn)
//      Balance                 Color0 (multiplies the colour)
//      Luminance               Color1 (weights of grey)
//      HdrBloomScale           Intensity0 (how much the bright part adds)
//      HdrBrightPassThreshold  Intensity1 (from which brightness it glows)
//      HdrBrightPassOffset     Intensity2 (softens the threshold)
//      NoiseIntensity          Intensity3 (film grain)
//      NoiseScale              Scale (grain tiles across the screen)
//      NoiseFrequency          Frequency (grain changes per second)
//      FogColor, FogDistances  FogColor, FogDistances (no depth here: the
//                              fog colour tints by its alpha)
//      CameraFocus             CameraFocus (x: blur weight of the edges)
//
//  Techniques:
//      tPost   the default
//------------------------------------------------------------------------------
#include "lib/shared.fxh"

texture DiffMap0;
float Saturation = 1;
float4 Color0 = {1, 1, 1, 1};
float4 Color1 = {0.299, 0.587, 0.114, 0};
float Intensity0 = 0;
float Intensity1 = 1;
float Intensity2 = 1;
float Intensity3 = 0;
float Scale = 10;
float Frequency = 25;
float4 FogColor = {0, 0, 0, 0};
float4 FogDistances = {10000, 20000, 0, 0};
float4 CameraFocus = {100, 1000, 0, 0};

sampler2D sceneMap = sampler_state
{
    Texture = <DiffMap0>;
    AddressU = Clamp;
    AddressV = Clamp;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
};

technique tPost
{
    pass p0
    {
        ZEnable = False;
        ZWriteEnable = False;
        CullMode = None;
        AlphaBlendEnable = False;
        AlphaTestEnable = False;
        StencilEnable = False;
        vertex
        {
            in vec4 POSITION;
            in vec2 TEXCOORD0;
            out vec2 uv;
            void main()
            {
                gl_Position = POSITION;
                uv = TEXCOORD0;
            }
        }
        fragment
        {
            in vec2 uv;
            void main()
            {
                vec3 color = texture(sceneMap, uv).rgb;
                // the bright part glows: a cheap bloom from four taps
                vec2 step = HalfPixelSize.xy * 6.0;
                vec3 around = texture(sceneMap, uv + vec2(step.x, step.y)).rgb +
                              texture(sceneMap, uv + vec2(-step.x, step.y)).rgb +
                              texture(sceneMap, uv + vec2(step.x, -step.y)).rgb +
                              texture(sceneMap, uv + vec2(-step.x, -step.y)).rgb;
                // what lies above the threshold, squeezed below 1: the offset decides how soft the knee is
                vec3 over = max(around * 0.25 - vec3(Intensity1), vec3(0.0));
                vec3 bright = over / (vec3(max(Intensity2, 0.0001)) + over);
                color += bright * Intensity0;
                float grey = dot(color, Color1.rgb);
                color = mix(vec3(grey), color, Saturation) * Color0.rgb;
                color = mix(color, FogColor.rgb, FogColor.a);
                // a tile of 64 grains repeated Scale times across the screen, no grain below a pixel
                vec2 cell = floor(uv * min(DisplayResolution.xy, vec2(max(Scale, 1.0) * 64.0)));
                float seed = floor(Time * Frequency);
                float grain = fract(sin(dot(cell + seed, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
                color += vec3(grain * Intensity3);
                gfx_Color0 = vec4(color, 1.0);
            }
        }
    }
}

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
//      NoiseIntensity          Intensity3 (film grain, from NoiseMap0)
//      NoiseScale              Scale (grain tiles across the screen)
//      NoiseFrequency          Frequency (grain changes per second)
//      FogColor, FogDistances  FogColor, FogDistances (no depth here: the
//                              fog colour tints by its alpha)
//      CameraFocus             CameraFocus (x: blur weight of the edges)
//
//  Techniques (each the same picture where it applies; the cheaper ones
//  leave out work that adds nothing for the values in force):
//      tPost           the default: bloom and grain
//      tPostNoBloom    no bloom: its scale is 0, or nothing can lie above
//                      its threshold
//      tPostNoGrain    no grain: its intensity is 0
//      tPostPlain      neither
//------------------------------------------------------------------------------
#include "lib/shared.fxh"

texture DiffMap0;
texture NoiseMap0;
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

// the bloom's taps read the same picture unfiltered: they only feed a soft
// glow, and a filtered read costs the software rasteriser four texels
sampler2D bloomMap = sampler_state
{
    Texture = <DiffMap0>;
    AddressU = Clamp;
    AddressV = Clamp;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
};

// one tile of 64 x 64 grains, each a grey value around 0.5
sampler2D grainMap = sampler_state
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
// What every pixel of the pass needs that is the same for the whole frame,
// worked out by the vertex stage and handed on flat: the software
// rasteriser would otherwise fetch and combine the parameters again at
// every pixel.
struct PostFrame
{
    vec4 grade;       // rgb the balance faded by the fog, a the saturation
    vec4 fog;         // rgb the fog colour times its share, a the bloom's strength
    vec4 luminance;   // rgb the weights of grey, a the grain's strength
    vec4 grain;       // xy the cells across the screen, zw this step's shift
    vec4 bloom;       // xy the taps' offset, z the threshold, w the knee's offset
};

PostFrame MakePostFrame()
{
    PostFrame f;
    f.grade = vec4(Color0.rgb * (1.0 - FogColor.a), Saturation);
    f.fog = vec4(FogColor.rgb * FogColor.a, Intensity0);
    f.luminance = vec4(Color1.rgb, Intensity3);
    // the tile repeated Scale times across the screen, no grain below a
    // pixel; each of the Frequency steps a second shifts it elsewhere
    float seed = floor(Time * Frequency);
    f.grain = vec4(min(DisplayResolution.xy, vec2(max(Scale, 1.0) * 64.0)),
                   floor(fract(vec2(0.6180340, 0.7548777) * seed) * 64.0));
    f.bloom = vec4(HalfPixelSize.xy * 6.0, Intensity1, max(Intensity2, 0.0001));
    return f;
}

// the scene picture graded; the constant switches fold away per technique
vec3 Post(vec2 uv, PostFrame f, bool bloom, bool grain)
{
    vec3 color = texture(sceneMap, uv).rgb;
    if (bloom)
    {
        // the bright part glows: a cheap bloom from four taps
        vec2 step = f.bloom.xy;
        vec3 around = texture(bloomMap, uv + vec2(step.x, step.y)).rgb +
                      texture(bloomMap, uv + vec2(-step.x, step.y)).rgb +
                      texture(bloomMap, uv + vec2(step.x, -step.y)).rgb +
                      texture(bloomMap, uv + vec2(-step.x, -step.y)).rgb;
        // what lies above the threshold, squeezed below 1: the offset decides how soft the knee is
        vec3 over = max(around * 0.25 - vec3(f.bloom.z), vec3(0.0));
        vec3 bright = over / (vec3(f.bloom.w) + over);
        color += bright * f.fog.a;
    }
    float grey = dot(color, f.luminance.rgb);
    // graded, then faded towards the fog
    color = mix(vec3(grey), color, f.grade.a) * f.grade.rgb + f.fog.rgb;
    if (grain)
    {
        ivec2 at = ivec2(mod(floor(uv * f.grain.xy) + f.grain.zw, 64.0));
        color += vec3(texelFetch(grainMap, at, 0).r - 0.5) * f.luminance.a;
    }
    return color;
}
}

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
            flat out PostFrame frame;
            void main()
            {
                gl_Position = POSITION;
                uv = TEXCOORD0;
                frame = MakePostFrame();
            }
        }
        fragment
        {
            in vec2 uv;
            flat in PostFrame frame;
            void main()
            {
                gfx_Color0 = vec4(Post(uv, frame, true, true), 1.0);
            }
        }
    }
}

technique tPostNoBloom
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
            flat out PostFrame frame;
            void main()
            {
                gl_Position = POSITION;
                uv = TEXCOORD0;
                frame = MakePostFrame();
            }
        }
        fragment
        {
            in vec2 uv;
            flat in PostFrame frame;
            void main()
            {
                gfx_Color0 = vec4(Post(uv, frame, false, true), 1.0);
            }
        }
    }
}

technique tPostNoGrain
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
            flat out PostFrame frame;
            void main()
            {
                gl_Position = POSITION;
                uv = TEXCOORD0;
                frame = MakePostFrame();
            }
        }
        fragment
        {
            in vec2 uv;
            flat in PostFrame frame;
            void main()
            {
                gfx_Color0 = vec4(Post(uv, frame, true, false), 1.0);
            }
        }
    }
}

technique tPostPlain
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
            flat out PostFrame frame;
            void main()
            {
                gl_Position = POSITION;
                uv = TEXCOORD0;
                frame = MakePostFrame();
            }
        }
        fragment
        {
            in vec2 uv;
            flat in PostFrame frame;
            void main()
            {
                gfx_Color0 = vec4(Post(uv, frame, false, false), 1.0);
            }
        }
    }
}

//------------------------------------------------------------------------------
//  space.fx
//
//  The sky of a stage: a dome around the viewer (its node is locked to the
//  viewer) showing two cube maps the data tool paints: CubeMap0 the gas
//  clouds of the sky (small faces: they are soft), tinted by MatDiffuse,
//  and CubeMap1 the stars all skies share (one channel, fine faces), times
//  Intensity0. Only a vertex's direction from the dome's centre matters,
//  so any closed mesh around it will do.
//
//  The stars cover a few hundredths of the sky, so the dome fetches the
//  clouds alone, and small patches the data tool lays over the stars (on
//  the faces of the cube, each covering every texel a sample of its stars
//  reads) draw the sky again where the stars shine: clouds and stars, over
//  the dome's pixels. Each pixel so gets the colour of the one sum, with
//  one fetch where there are no stars.
//
//  Drawn at the far plane without writing depth, from the inside, after
//  the opaque shapes: the depth test leaves out the pixels they cover.
//
//  Techniques:
//      tSpace              the dome: the clouds
//      tSpaceStars         the patches over the stars: clouds and stars
//      tSpaceGraded        tSpace graded for the screen (lib/grade.fxh)
//      tSpaceStarsGraded   tSpaceStars graded for the screen
//------------------------------------------------------------------------------
#include "lib/grade.fxh"

float4 MatDiffuse = {1, 1, 1, 1};       // tint of the gas clouds
float Intensity0 = 1;                   // brightness of the stars
texture CubeMap0;
texture CubeMap1;

samplerCUBE cloudMap = sampler_state
{
    Texture = <CubeMap0>;
    AddressU = Clamp;
    AddressV = Clamp;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
};

samplerCUBE starMap = sampler_state
{
    Texture = <CubeMap1>;
    AddressU = Clamp;
    AddressV = Clamp;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
};

glsl
{
vec3 Clouds(vec3 skyDir)
{
    return texture(cloudMap, skyDir).rgb * MatDiffuse.rgb;
}

vec3 CloudsAndStars(vec3 skyDir)
{
    return Clouds(skyDir) + vec3(texture(starMap, skyDir).a * Intensity0);
}
}

#define SPACE_TECHNIQUE(name, color)                                    \
technique name                                                          \
{                                                                       \
    pass p0                                                             \
    {                                                                   \
        CullMode = None;                                                \
        ZEnable = True;                                                 \
        ZWriteEnable = False;                                           \
        ZFunc = LessEqual;                                              \
        AlphaBlendEnable = False;                                       \
        AlphaTestEnable = False;                                        \
        vertex                                                          \
        {                                                               \
            in vec4 POSITION;                                           \
            out vec3 skyDir;                                            \
            void main()                                                 \
            {                                                           \
                gl_Position = (ModelViewProjection * POSITION).xyww;    \
                skyDir = POSITION.xyz;                                  \
            }                                                           \
        }                                                               \
        fragment                                                        \
        {                                                               \
            in vec3 skyDir;                                             \
            void main()                                                 \
            {                                                           \
                gfx_Color0 = vec4(color, 1.0);                          \
            }                                                           \
        }                                                               \
    }                                                                   \
}

// depth = w: the far plane
SPACE_TECHNIQUE(tSpace, Clouds(skyDir))
SPACE_TECHNIQUE(tSpaceStars, CloudsAndStars(skyDir))
SPACE_TECHNIQUE(tSpaceGraded, Graded(Clouds(skyDir), gfx_PixelPosition()))
SPACE_TECHNIQUE(tSpaceStarsGraded, Graded(CloudsAndStars(skyDir), gfx_PixelPosition()))

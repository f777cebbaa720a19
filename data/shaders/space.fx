//------------------------------------------------------------------------------
//  space.fx
//
//  The sky of a stage: a dome around the viewer (its node is locked to the
//  viewer) showing two cube maps the data tool paints: CubeMap0 the gas
//  clouds of the sky (small faces: they are soft), tinted by MatDiffuse,
//  and CubeMap1 the stars all skies share (one channel, fine faces), times
//  Intensity0. Two fetches a pixel: only a vertex's direction from the
//  dome's centre matters, so any closed mesh around it will do.
//
//  Drawn at the far plane without writing depth, from the inside, after
//  the opaque shapes: the depth test leaves out the pixels they cover.
//
//  Techniques:
//      tSpace  the default
//------------------------------------------------------------------------------
#include "lib/shared.fxh"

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

technique tSpace
{
    pass p0
    {
        CullMode = None;
        ZEnable = True;
        ZWriteEnable = False;
        ZFunc = LessEqual;
        AlphaBlendEnable = False;
        AlphaTestEnable = False;
        vertex
        {
            in vec4 POSITION;
            out vec3 skyDir;
            flat out vec4 tint;
            void main()
            {
                // depth = w: the far plane
                gl_Position = (ModelViewProjection * POSITION).xyww;
                skyDir = POSITION.xyz;
                // once a vertex, not once a pixel
                tint = vec4(MatDiffuse.rgb, Intensity0);
            }
        }
        fragment
        {
            in vec3 skyDir;
            flat in vec4 tint;
            void main()
            {
                vec3 clouds = texture(cloudMap, skyDir).rgb * tint.rgb;
                gfx_Color0 = vec4(clouds + vec3(texture(starMap, skyDir).a * tint.a), 1.0);
            }
        }
    }
}

//------------------------------------------------------------------------------
//  space.fx
//
//  The sky of a stage: a dome around the viewer (its node is locked to the
//  viewer) showing the cube map CubeMap0, which the data tool paints with
//  the gas clouds and the stars of the sky, tinted by MatDiffuse. One fetch
//  a pixel: only a vertex's direction from the dome's centre matters, so
//  any closed mesh around it will do.
//
//  Drawn at the far plane without writing depth, from the inside.
//
//  Techniques:
//      tSpace  the default
//------------------------------------------------------------------------------
#include "lib/shared.fxh"

float4 MatDiffuse = {1, 1, 1, 1};       // tint of the sky
texture CubeMap0;

samplerCUBE skyMap = sampler_state
{
    Texture = <CubeMap0>;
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
            void main()
            {
                // depth = w: the far plane
                gl_Position = (ModelViewProjection * POSITION).xyww;
                skyDir = POSITION.xyz;
            }
        }
        fragment
        {
            in vec3 skyDir;

            void main()
            {
                gfx_Color0 = vec4(texture(skyMap, skyDir).rgb * MatDiffuse.rgb, 1.0);
            }
        }
    }
}

//------------------------------------------------------------------------------
//  additive.fx
//
//  Glowing things that light themselves: explosions, muzzle flashes,
//  ricochets. The texel of DiffMap0 times MatDiffuse is added to what is
//  behind (its alpha scales it), depth-tested but not written, both sides
//  drawn, no light.
//
//  Techniques:
//      tAdditive   the default
//------------------------------------------------------------------------------
#include "lib/shared.fxh"

float4 MatDiffuse = {1, 1, 1, 1};
texture DiffMap0;

sampler2D diffMap = sampler_state
{
    Texture = <DiffMap0>;
    AddressU = Clamp;
    AddressV = Clamp;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = Linear;
};

technique tAdditive
{
    pass p0
    {
        CullMode = None;
        ZEnable = True;
        ZWriteEnable = False;
        ZFunc = LessEqual;
        AlphaBlendEnable = True;
        SrcBlend = One;
        DestBlend = One;
        AlphaTestEnable = False;
        vertex
        {
            in vec4 POSITION;
            in vec2 TEXCOORD0;
            out vec2 uv;
            flat out vec4 tint;
            void main()
            {
                gl_Position = ModelViewProjection * POSITION;
                uv = TEXCOORD0;
                // once a vertex, not once a pixel
                tint = MatDiffuse;
            }
        }
        fragment
        {
            in vec2 uv;
            flat in vec4 tint;
            void main()
            {
                vec4 color = texture(diffMap, uv) * tint;
                gfx_Color0 = vec4(color.rgb * color.a, 1.0);
            }
        }
    }
}

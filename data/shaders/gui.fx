//------------------------------------------------------------------------------
//  gui.fx
//
//  The GUI's quads: POSITION, NORMAL (unused) and TEXCOORD0, the texel of
//  DiffMap0 times MatDiffuse, blended over the frame by its alpha. The GUI
//  server sets the model transform that maps its unit square onto the
//  display; depth plays no part.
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
    MipFilter = None;
};

technique tGui
{
    pass p0
    {
        ZEnable = False;
        ZWriteEnable = False;
        CullMode = None;
        AlphaBlendEnable = True;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        AlphaTestEnable = False;
        StencilEnable = False;
        vertex
        {
            in vec4 POSITION;
            in vec2 TEXCOORD0;
            out vec2 uv;
            void main()
            {
                gl_Position = ModelViewProjection * POSITION;
                uv = TEXCOORD0;
            }
        }
        fragment
        {
            in vec2 uv;
            void main()
            {
                gfx_Color0 = texture(diffMap, uv) * MatDiffuse;
            }
        }
    }
}

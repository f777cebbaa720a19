//------------------------------------------------------------------------------
//  shadow.fx
//
//  The stencil shadow volumes of the shadow server. A caster's volume
//  mesh holds every vertex twice: with w = 1 the vertex stays where it is,
//  with w = 0 it is pushed to infinity straight away from the light. The
//  volume's faces only count in the stencil buffer: no colour, no depth.
//
//  The shadow server sets the stencil operations of its technique as
//  Direct3D codes (KEEP 1, INCR 7, DECR 8; increment and decrement wrap),
//  front faces (clockwise) and back faces each their own:
//      z-fail: front decrement on depth fail, back increment on depth fail
//      z-pass: front increment on pass, back decrement on pass
//  and the light per caster: ModelLightPos is the light's position in the
//  caster's model space, or for a directional light its z axis (the
//  direction towards the light).
//------------------------------------------------------------------------------
#include "lib/shared.fxh"

int StencilFrontZFailOp = 8;
int StencilFrontPassOp = 1;
int StencilBackZFailOp = 7;
int StencilBackPassOp = 1;
float4 ModelLightPos = {0, 0, 0, 1};

technique tShadowVolume
{
    pass p0
    {
        CullMode = None;
        ZEnable = True;
        ZWriteEnable = False;
        ZFunc = Less;
        ColorWriteEnable = 0;
        AlphaBlendEnable = False;
        AlphaTestEnable = False;
        StencilEnable = True;
        TwoSidedStencilMode = True;
        StencilFunc = Always;
        StencilFail = Keep;
        StencilZFail = <StencilFrontZFailOp>;
        StencilPass = <StencilFrontPassOp>;
        CCW_StencilFunc = Always;
        CCW_StencilFail = Keep;
        CCW_StencilZFail = <StencilBackZFailOp>;
        CCW_StencilPass = <StencilBackPassOp>;
        vertex
        {
            in vec4 POSITION;
            void main()
            {
                vec4 p = vec4(POSITION.xyz, 1.0);
                if (POSITION.w < 0.5)
                {
                    vec3 away = (LightType == 1) ? -ModelLightPos.xyz : POSITION.xyz - ModelLightPos.xyz;
                    p = vec4(away, 0.0);
                }
                gl_Position = ModelViewProjection * p;
            }
        }
    }
}

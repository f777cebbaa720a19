//------------------------------------------------------------------------------
//  shape.fx
//
//  A lit static mesh: POSITION and NORMAL, with TEXCOORD0 for the diffuse
//  map, lit by the shared light, tinted by MatDiffuse. Without a diffuse
//  map the colour is MatDiffuse alone, which is how the engine draws its
//  debug shapes (boxes, spheres ... of position and normal only).
//
//  Techniques:
//      tShape              the default
//      tShapeVertexColor   also multiplied by the vertex colour (COLOR)
//------------------------------------------------------------------------------
#include "lib/shared.fxh"

float4 MatDiffuse = {1, 1, 1, 1};
int CullMode = 2;                   // clockwise faces are culled
texture DiffMap0;

sampler2D diffMap = sampler_state
{
    Texture = <DiffMap0>;
    AddressU = Wrap;
    AddressV = Wrap;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = Linear;
};

technique tShape
{
    pass p0
    {
        CullMode = <CullMode>;
        ZEnable = True;
        ZWriteEnable = True;
        ZFunc = LessEqual;
        AlphaBlendEnable = False;
        AlphaTestEnable = False;
        vertex
        {
            in vec4 POSITION;
            in vec3 NORMAL;
            in vec2 TEXCOORD0;
            out vec3 worldPos;
            out vec3 worldNormal;
            out vec2 uv;
            out vec4 tint;
            void main()
            {
                gl_Position = ModelViewProjection * POSITION;
                worldPos = (Model * POSITION).xyz;
                worldNormal = mat3(Model) * NORMAL;
                uv = TEXCOORD0;
                tint = MatDiffuse;
            }
        }
        fragment
        {
            in vec3 worldPos;
            in vec3 worldNormal;
            in vec2 uv;
            in vec4 tint;
            void main()
            {
                vec4 color = texture(diffMap, uv) * tint;
                gfx_Color0 = vec4(color.rgb * SharedLight(worldPos, worldNormal).rgb, color.a);
            }
        }
    }
}

technique tShapeVertexColor
{
    pass p0
    {
        CullMode = <CullMode>;
        ZEnable = True;
        ZWriteEnable = True;
        ZFunc = LessEqual;
        AlphaBlendEnable = False;
        AlphaTestEnable = False;
        vertex
        {
            in vec4 POSITION;
            in vec3 NORMAL;
            in vec2 TEXCOORD0;
            in vec4 COLOR;
            out vec3 worldPos;
            out vec3 worldNormal;
            out vec2 uv;
            out vec4 tint;
            void main()
            {
                gl_Position = ModelViewProjection * POSITION;
                worldPos = (Model * POSITION).xyz;
                worldNormal = mat3(Model) * NORMAL;
                uv = TEXCOORD0;
                tint = MatDiffuse * COLOR;
            }
        }
        fragment
        {
            in vec3 worldPos;
            in vec3 worldNormal;
            in vec2 uv;
            in vec4 tint;
            void main()
            {
                vec4 color = texture(diffMap, uv) * tint;
                gfx_Color0 = vec4(color.rgb * SharedLight(worldPos, worldNormal).rgb, color.a);
            }
        }
    }
}

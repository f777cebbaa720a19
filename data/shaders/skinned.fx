//------------------------------------------------------------------------------
//  skinned.fx
//
//  A skinned mesh, lit and tinted like shape.fx. Each vertex names up to
//  four slots of the joint palette (BLENDINDICES) with their weights
//  (BLENDWEIGHT); it is moved by the weighted sum of those slots' skin
//  matrices, which carry it from the bind pose into the character's pose.
//  The skin shape node fills "JointPalette" per fragment, at most 72
//  matrices.
//
//  Techniques:
//      tSkinned            the default
//------------------------------------------------------------------------------
#include "lib/shared.fxh"

float4 MatDiffuse = {1, 1, 1, 1};
int CullMode = 2;                   // clockwise faces are culled
texture DiffMap0;
float4x4 JointPalette[72];

sampler2D diffMap = sampler_state
{
    Texture = <DiffMap0>;
    AddressU = Wrap;
    AddressV = Wrap;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = Linear;
};

glsl
{
// the engine's matrices are row-vector matrices uploaded as they are, so
// "M * v" here is the engine's "v * M"
vec4 SkinnedPosition(vec4 pos, vec4 weights, vec4 indices)
{
    ivec4 slot = ivec4(indices + 0.5);
    return (JointPalette[slot.x] * pos) * weights.x +
           (JointPalette[slot.y] * pos) * weights.y +
           (JointPalette[slot.z] * pos) * weights.z +
           (JointPalette[slot.w] * pos) * weights.w;
}

vec3 SkinnedNormal(vec3 normal, vec4 weights, vec4 indices)
{
    ivec4 slot = ivec4(indices + 0.5);
    return (mat3(JointPalette[slot.x]) * normal) * weights.x +
           (mat3(JointPalette[slot.y]) * normal) * weights.y +
           (mat3(JointPalette[slot.z]) * normal) * weights.z +
           (mat3(JointPalette[slot.w]) * normal) * weights.w;
}
}

technique tSkinned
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
            in vec4 BLENDWEIGHT;
            in vec4 BLENDINDICES;
            out vec3 worldPos;
            out vec3 worldNormal;
            out vec2 uv;
            out vec4 tint;
            void main()
            {
                vec4 pos = SkinnedPosition(vec4(POSITION.xyz, 1.0), BLENDWEIGHT, BLENDINDICES);
                vec3 normal = SkinnedNormal(NORMAL, BLENDWEIGHT, BLENDINDICES);
                gl_Position = ModelViewProjection * pos;
                worldPos = (Model * pos).xyz;
                worldNormal = mat3(Model) * normal;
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

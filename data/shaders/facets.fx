//------------------------------------------------------------------------------
//  facets.fx
//
//  The hull shader (hull.fx) for meshes of flat faces whose corners are
//  shared and carry no normal ("facets" in the data tool: rocks). The
//  fragment stage works each face's normal out from its plane (the
//  derivatives of the position across the screen), turned towards the
//  eye; the vertex stage hands on the position relative to the eye, whose
//  derivatives keep their precision close up. The same picture as hull.fx
//  draws of the mesh with a vertex and a normal for every corner, with a
//  sixth of the vertices and three values fewer to hand on: less work for
//  the software rasteriser's main thread on every triangle. Everything
//  else is hull.fx's.
//
//  Techniques:
//      tFacets the default
//------------------------------------------------------------------------------
#include "lib/shared.fxh"

float4 MatDiffuse = {1, 1, 1, 1};
float4 MatSpecular = {0.4, 0.4, 0.4, 1};
float MatSpecularPower = 24;
float4 MatEmissive = {1, 1, 1, 1};
float4 Color0 = {0, 0, 0, 0};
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

technique tFacets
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
            in vec2 TEXCOORD0;
            // each value handed on costs the software rasteriser's main
            // thread work on every triangle: the position and normal in the
            // world and the uv alone; the draw's own values are read where
            // they are used
            out vec3 eyeToPos;
            out vec2 uv;
            void main()
            {
                gl_Position = ModelViewProjection * POSITION;
                eyeToPos = (Model * POSITION).xyz - EyePos.xyz;
                uv = TEXCOORD0;
            }
        }
        fragment
        {
            in vec3 eyeToPos;
            in vec2 uv;
            void main()
            {
                vec3 worldPos = EyePos.xyz + eyeToPos;
                // a directional light's position is its direction, and it
                // does not fade
                bool directional = LightType == 1;
                vec3 toLight = directional ? LightPos.xyz : LightPos.xyz - worldPos;
                float fadeScale = directional ? 0.0 : 1.0 / max(LightRange, 0.0001);
                vec4 texel = texture(diffMap, uv);
                vec3 albedo = texel.rgb * MatDiffuse.rgb;
                vec3 n = normalize(cross(dFdx(eyeToPos), dFdy(eyeToPos)));
                n = dot(n, eyeToPos) > 0.0 ? -n : n;
                float fade = clamp(1.0 - length(toLight) * fadeScale, 0.0, 1.0);
                vec3 l = normalize(toLight);
                vec3 v = normalize(EyePos.xyz - worldPos);
                float lambert = max(dot(n, l), 0.0);
                float shine = lambert > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), max(MatSpecularPower, 1.0)) : 0.0;
                vec3 color = albedo * (LightAmbient.rgb + LightDiffuse.rgb * lambert * fade) +
                             MatSpecular.rgb * LightSpecular.rgb * shine * fade;
                color += texel.rgb * (1.0 - texel.a) * MatEmissive.rgb;
                float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
                color += Color0.rgb * Color0.a * rim * (0.25 + 0.75 * max(dot(n, l) + 0.3, 0.0));
                gfx_Color0 = vec4(color, 1.0);
            }
        }
    }
}

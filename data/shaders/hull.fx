//------------------------------------------------------------------------------
//  hull.fx
//
//  Ships, stations, rocks and planets: a lit mesh (POSITION, NORMAL,
//  TEXCOORD0) with the diffuse map DiffMap0 tinted by MatDiffuse, a shine
//  of MatSpecular (MatSpecularPower the tightness) and two glows:
//
//      - texels of alpha 0 in DiffMap0 (windows, engines) shine in their
//        own colour times MatEmissive, whatever the light;
//      - Color0 lights the rim (rgb, strength in a): the atmosphere of a
//        planet, the edge of a hull against the sky, brighter on the side
//        the light comes from.
//
//  Techniques:
//      tHull   the default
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

technique tHull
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
            out vec3 toLight;
            out vec3 toEye;
            out vec3 worldNormal;
            out vec2 uv;
            // the material and light of the draw, handed on flat: the
            // software rasteriser would fetch each parameter again at every
            // pixel; tint.a scales the distance for the light's fade (0 for
            // a directional light)
            flat out vec4 tint;
            flat out vec4 ambient;
            flat out vec4 diffuse;
            flat out vec4 specular;
            flat out vec4 emissive;
            flat out vec4 rimColor;
            void main()
            {
                gl_Position = ModelViewProjection * POSITION;
                vec3 worldPos = (Model * POSITION).xyz;
                // both are straight in the position: per vertex is exact
                bool directional = LightType == 1;
                toLight = directional ? LightPos.xyz : LightPos.xyz - worldPos;
                toEye = EyePos.xyz - worldPos;
                worldNormal = mat3(Model) * NORMAL;
                uv = TEXCOORD0;
                tint = vec4(MatDiffuse.rgb, directional ? 0.0 : 1.0 / max(LightRange, 0.0001));
                ambient = vec4(LightAmbient.rgb, 0.0);
                diffuse = vec4(LightDiffuse.rgb, 0.0);
                specular = vec4(MatSpecular.rgb * LightSpecular.rgb, max(MatSpecularPower, 1.0));
                emissive = vec4(MatEmissive.rgb, 0.0);
                rimColor = vec4(Color0.rgb * Color0.a, 0.0);
            }
        }
        fragment
        {
            in vec3 toLight;
            in vec3 toEye;
            in vec3 worldNormal;
            in vec2 uv;
            flat in vec4 tint;
            flat in vec4 ambient;
            flat in vec4 diffuse;
            flat in vec4 specular;
            flat in vec4 emissive;
            flat in vec4 rimColor;
            void main()
            {
                vec4 texel = texture(diffMap, uv);
                vec3 albedo = texel.rgb * tint.rgb;
                vec3 n = normalize(worldNormal);
                float fade = clamp(1.0 - length(toLight) * tint.a, 0.0, 1.0);
                vec3 l = normalize(toLight);
                vec3 v = normalize(toEye);
                float lambert = max(dot(n, l), 0.0);
                float shine = lambert > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), specular.a) : 0.0;
                vec3 color = albedo * (ambient.rgb + diffuse.rgb * lambert * fade) + specular.rgb * shine * fade;
                color += texel.rgb * (1.0 - texel.a) * emissive.rgb;
                float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
                color += rimColor.rgb * rim * (0.25 + 0.75 * max(dot(n, l) + 0.3, 0.0));
                gfx_Color0 = vec4(color, 1.0);
            }
        }
    }
}

//------------------------------------------------------------------------------
//  space.fx
//
//  The sky of a stage: a dome around the viewer (its node is locked to the
//  viewer) showing the gas clouds of DiffMap0, a picture around the whole sky
//  (longitude across, from the north pole down), tinted by MatDiffuse, and
//  stars made here, sharp at any screen size. Only a vertex's direction
//  from the dome's centre matters, so any closed mesh around it will do.
//
//  Drawn at the far plane without writing depth, from the inside.
//
//  Techniques:
//      tSpace  the default
//------------------------------------------------------------------------------
#include "lib/shared.fxh"

float4 MatDiffuse = {1, 1, 1, 1};       // tint of the gas clouds
float Intensity0 = 1;                   // brightness of the stars
texture DiffMap0;

sampler2D cloudMap = sampler_state
{
    Texture = <DiffMap0>;
    AddressU = Wrap;
    AddressV = Clamp;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
};

glsl
{
float Hash(vec3 p)
{
    return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

// one layer of stars: a cell of the sky in `cells` holds a star
// when its hash is above `rare`
vec3 Stars(vec3 dir, float cells, float rare, float size)
{
    vec3 p = dir * cells;
    vec3 cell = floor(p);
    float h = Hash(cell);
    if (h < rare)
    {
        return vec3(0.0);
    }
    vec3 at = vec3(Hash(cell + 1.7), Hash(cell + 3.1), Hash(cell + 5.3)) * 0.6 + 0.2;
    float d = length(fract(p) - at);
    float light = smoothstep(size, 0.0, d) * (h - rare) / (1.0 - rare);
    // a few are blue, a few yellow
    float hue = Hash(cell + 9.7);
    vec3 tint = hue < 0.2 ? vec3(0.7, 0.8, 1.0) : (hue > 0.85 ? vec3(1.0, 0.9, 0.7) : vec3(1.0));
    return tint * light;
}
}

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
                vec3 dir = normalize(skyDir);
                vec2 uv = vec2(atan(dir.z, dir.x) / 6.2831853 + 0.5, acos(clamp(dir.y, -1.0, 1.0)) / 3.1415927);
                vec3 color = texture(cloudMap, uv).rgb * MatDiffuse.rgb;
                vec3 stars = Stars(dir, 90.0, 0.9, 0.2) * 1.6 + Stars(dir, 220.0, 0.93, 0.3) * 0.7;
                gfx_Color0 = vec4(color + stars * Intensity0, 1.0);
            }
        }
    }
}

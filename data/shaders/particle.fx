//------------------------------------------------------------------------------
//  particle.fx
//
//  The classic particles: every particle is two triangles whose six
//  vertices all carry the particle's world position; this effect spreads
//  them into a quad facing the camera.
//
//  Vertex (13 floats, the "particle_" dynamic mesh):
//      POSITION    the particle's position (world space: Model is identity)
//      TEXCOORD0   the texture corner
//      TEXCOORD1   the quad corner, -1 or 1 in x and y
//      TEXCOORD2   x the rotation (radians), y the size (the quad's edge)
//      COLOR       r, g, b and alpha
//
//  Techniques:
//      tParticle           alpha blended (the default)
//      tParticleAdditive   added to what is behind
//------------------------------------------------------------------------------
#include "lib/shared.fxh"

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

glsl
{
// the corner turned by the rotation and scaled to half the edge, laid into
// the camera's right and up axes
vec3 ParticleCorner(vec2 corner, float rotation, float size)
{
    float s = sin(rotation);
    float c = cos(rotation);
    vec2 r = vec2(corner.x * c - corner.y * s, corner.x * s + corner.y * c) * (0.5 * size);
    return InvView[0].xyz * r.x + InvView[1].xyz * r.y;
}
}

technique tParticle
{
    pass p0
    {
        CullMode = None;
        ZEnable = True;
        ZWriteEnable = False;
        ZFunc = LessEqual;
        AlphaBlendEnable = True;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        AlphaTestEnable = False;
        vertex
        {
            in vec4 POSITION;
            in vec2 TEXCOORD0;
            in vec2 TEXCOORD1;
            in vec2 TEXCOORD2;
            in vec4 COLOR;
            out vec2 uv;
            out vec4 color;
            void main()
            {
                vec3 p = POSITION.xyz + ParticleCorner(TEXCOORD1, TEXCOORD2.x, TEXCOORD2.y);
                gl_Position = ModelViewProjection * vec4(p, 1.0);
                uv = TEXCOORD0;
                color = COLOR;
            }
        }
        fragment
        {
            in vec2 uv;
            in vec4 color;
            void main()
            {
                gfx_Color0 = texture(diffMap, uv) * color;
            }
        }
    }
}

technique tParticleAdditive
{
    pass p0
    {
        CullMode = None;
        ZEnable = True;
        ZWriteEnable = False;
        ZFunc = LessEqual;
        AlphaBlendEnable = True;
        SrcBlend = SrcAlpha;
        DestBlend = One;
        AlphaTestEnable = False;
        vertex
        {
            in vec4 POSITION;
            in vec2 TEXCOORD0;
            in vec2 TEXCOORD1;
            in vec2 TEXCOORD2;
            in vec4 COLOR;
            out vec2 uv;
            out vec4 color;
            void main()
            {
                vec3 p = POSITION.xyz + ParticleCorner(TEXCOORD1, TEXCOORD2.x, TEXCOORD2.y);
                gl_Position = ModelViewProjection * vec4(p, 1.0);
                uv = TEXCOORD0;
                color = COLOR;
            }
        }
        fragment
        {
            in vec2 uv;
            in vec4 color;
            void main()
            {
                gfx_Color0 = texture(diffMap, uv) * color;
            }
        }
    }
}

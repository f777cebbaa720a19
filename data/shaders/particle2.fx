//------------------------------------------------------------------------------
//  particle2.fx
//
//  The particles of the second system. The emitter writes six vertices per
//  quad; this effect spreads each from its point by its corner angle:
//  along the vertex's direction by the cosine and across it (facing the
//  camera) by the sine. A plain particle's direction is the camera's right
//  axis, so its quad turns with the particle's rotation; a stretched
//  particle's direction is its path, so its head and tail vertices open
//  into a band along it.
//
//  Vertex (12 floats, the "particle2_" dynamic mesh):
//      POSITION    world position (Model is identity)
//      NORMAL      the direction
//      TEXCOORD0   the texture corner (a strip of a tiled texture)
//      COLOR       x alpha 0..255 (256 more: fade when the path points at
//                  the camera), y the corner angle (radians), z the size,
//                  w the colour packed as r * 65536 + g * 256 + b (0..255)
//
//  Techniques:
//      tParticle2          alpha blended (the default)
//      tParticle2Additive  added to what is behind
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
// the vertex's place: its point moved out by its corner angle
vec3 Particle2Position(vec3 point, vec3 direction, float angle, float size, out vec3 dir, out vec3 toEye)
{
    toEye = InvView[3].xyz - point;
    float eyeLen = length(toEye);
    toEye = (eyeLen > 1e-6) ? toEye / eyeLen : InvView[2].xyz;
    float len = length(direction);
    // a path of no length yet: lie in the view plane
    dir = (len > 1e-6) ? direction / len : InvView[0].xyz;
    vec3 side = cross(toEye, dir);
    float sideLen = length(side);
    side = (sideLen > 1e-6) ? side / sideLen : InvView[1].xyz;
    float k = size * 0.70710677;
    return point + (dir * cos(angle) + side * sin(angle)) * k;
}

// r, g, b from 0xRRGGBB held in a float, and the alpha with its fade
vec4 Particle2Color(vec4 packedColor, vec3 dir, vec3 toEye)
{
    float c = packedColor.w;
    float r = floor(c / 65536.0);
    float g = floor((c - r * 65536.0) / 256.0);
    float b = c - r * 65536.0 - g * 256.0;
    float a = packedColor.x;
    if (a >= 256.0)
    {
        a = (a - 256.0) * (1.0 - abs(dot(dir, toEye)));
    }
    return vec4(r, g, b, a) / 255.0;
}
}

technique tParticle2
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
            in vec3 NORMAL;
            in vec2 TEXCOORD0;
            in vec4 COLOR;
            out vec2 uv;
            out vec4 color;
            void main()
            {
                vec3 dir;
                vec3 toEye;
                vec3 p = Particle2Position(POSITION.xyz, NORMAL, COLOR.y, COLOR.z, dir, toEye);
                gl_Position = ModelViewProjection * vec4(p, 1.0);
                uv = TEXCOORD0;
                color = Particle2Color(COLOR, dir, toEye);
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

technique tParticle2Additive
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
            in vec3 NORMAL;
            in vec2 TEXCOORD0;
            in vec4 COLOR;
            out vec2 uv;
            out vec4 color;
            void main()
            {
                vec3 dir;
                vec3 toEye;
                vec3 p = Particle2Position(POSITION.xyz, NORMAL, COLOR.y, COLOR.z, dir, toEye);
                gl_Position = ModelViewProjection * vec4(p, 1.0);
                uv = TEXCOORD0;
                color = Particle2Color(COLOR, dir, toEye);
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

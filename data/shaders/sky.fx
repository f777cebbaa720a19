//------------------------------------------------------------------------------
//  sky.fx
//
//  The sky dome of a sky node: a colour gradient from the horizon to the
//  zenith with the glow of the sun around the sun's direction. The dome
//  surrounds the viewer (its node is locked to the viewer), so only the
//  direction of a vertex from the dome's centre matters: any closed mesh
//  around the centre (a sphere, a box) gives the same sky.
//
//  The sky node sets the parameters at every refresh: the colours blended
//  from its states, "Position" the sun's direction and "SunColor" the
//  sun's colour.
//
//  The dome is drawn at the far plane without writing depth, behind
//  everything else, and from the inside (no culling).
//
//  Techniques:
//      tSky    the default
//------------------------------------------------------------------------------
#include "lib/shared.fxh"

float4 TopColor = {0.1, 0.1, 1, 1};     // at the zenith
float4 BottomColor = {0.6, 0.6, 1, 1};  // at the horizon and below
float SkyBottom = 0;                    // height (-1..1) where the gradient starts
float4 Position = {0, 1, 0, 1};         // towards the sun
float4 SunColor = {1, 1, 1, 1};
float SunRange = 1;                     // wider glow for larger values
float SunFlat = 0;                      // 0 a round glow, towards 1 a band along the horizon
float Intensity0 = 1;                   // strength of the glow
float4 Saturation = {1, 1, 1, 1};       // per channel: 0 grey, 1 unchanged
float4 Brightness = {1, 1, 1, 1};       // per channel factor

technique tSky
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
                float t = clamp((dir.y - SkyBottom) / max(1.0 - SkyBottom, 0.0001), 0.0, 1.0);
                vec3 color = mix(BottomColor.rgb, TopColor.rgb, t);

                // the glow: flattening stretches the heights before the angle is taken
                vec3 sunDir = Position.xyz;
                float squeeze = 1.0 + 4.0 * clamp(SunFlat, 0.0, 1.0);
                vec3 a = normalize(vec3(dir.x, dir.y * squeeze, dir.z));
                vec3 b = normalize(vec3(sunDir.x, sunDir.y * squeeze, sunDir.z) + vec3(0.0, 0.0, 1e-6));
                float glow = pow(max(dot(a, b), 0.0), 32.0 / max(SunRange, 0.01));
                color += SunColor.rgb * glow * Intensity0;

                float grey = dot(color, vec3(0.299, 0.587, 0.114));
                color = mix(vec3(grey), color, Saturation.rgb) * Brightness.rgb;
                gfx_Color0 = vec4(color, 1.0);
            }
        }
    }
}

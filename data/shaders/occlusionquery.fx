//------------------------------------------------------------------------------
//  occlusionquery.fx
//
//  The shapes of the occlusion test: depth-tested against the scene, but
//  writing neither colour nor depth, so the device counts the samples that
//  would be visible. One pass; the engine draws the debug shapes with it.
//------------------------------------------------------------------------------
#include "lib/shared.fxh"

technique tOcclusionQuery
{
    pass p0
    {
        ColorWriteEnable = 0;
        ZEnable = True;
        ZWriteEnable = False;
        ZFunc = LessEqual;
        CullMode = None;
        AlphaBlendEnable = False;
        AlphaTestEnable = False;
        StencilEnable = False;
        vertex
        {
            in vec4 POSITION;
            void main()
            {
                gl_Position = ModelViewProjection * POSITION;
            }
        }
        fragment
        {
            void main()
            {
                gfx_Color0 = vec4(1.0);
            }
        }
    }
}

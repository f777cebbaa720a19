//------------------------------------------------------------------------------
//  nShaderState
//------------------------------------------------------------------------------
#include "gfx2/nshaderstate.h"
#include "kernel/ntypes.h"

#include <cstring>

namespace
{
// Names every shader parameter and value type as text and converts between names and enum values.
// ParamNames is indexed by the Param value, so its order must follow the enumeration exactly:
// inserting a name anywhere but in its matching place shifts every later name onto the wrong
// parameter. ParamToString and TypeToString index directly after asserting the range.
// StringToParam searches linearly and reports unknown names as InvalidParameter instead of
// failing.
const char* const ParamNames[nShaderState::NumParameters] = {
    "Model", "InvModel", "View", "InvView", "Projection", "ModelView", "InvModelView", "ModelViewProjection",
    "ModelShadowProjection", "EyeDir", "EyePos", "ModelEyePos", "ModelLightPos", "LightPos", "LightType",
    "LightRange", "LightAmbient", "LightDiffuse", "LightDiffuse1", "LightSpecular", "MatAmbient", "MatDiffuse",
    "MatEmissive", "MatEmissiveIntensity", "MatSpecular", "MatSpecularPower", "MatTransparency", "MatFresnel",
    "Scale", "Noise", "MatTranslucency", "AlphaRef", "CullMode", "DirAmbient", "FogDistances", "FogColor",
    "DiffMap0", "DiffMap1", "DiffMap2", "DiffMap3", "DiffMap4", "DiffMap5", "DiffMap6", "DiffMap7", "SpecMap0",
    "SpecMap1", "SpecMap2", "SpecMap3", "AmbientMap0", "AmbientMap1", "AmbientMap2", "AmbientMap3", "BumpMap0",
    "BumpMap1", "BumpMap2", "BumpMap3", "CubeMap0", "CubeMap1", "CubeMap2", "CubeMap3", "NoiseMap0", "NoiseMap1",
    "NoiseMap2", "NoiseMap3", "LightModMap", "ShadowMap", "SpecularMap", "ShadowModMap", "JointPalette", "Time",
    "Wind", "Swing", "InnerLightIntensity", "OuterLightIntensity", "BoxMinPos", "BoxMaxPos", "BoxCenter", "MinDist",
    "MaxDist", "SpriteSize", "MinSpriteSize", "MaxSpriteSize", "SpriteSwingAngle", "SpriteSwingTime",
    "SpriteSwingTranslate", "DisplayResolution", "TexGenS", "TexGenT", "TexGenR", "TexGenQ", "TextureTransform0",
    "TextureTransform1", "TextureTransform2", "TextureTransform3", "SampleOffsets", "SampleWeights",
    "VertexStreams", "VertexWeights1", "VertexWeights2", "AlphaBlendEnable", "AlphaSrcBlend", "AlphaDstBlend",
    "BumpScale", "FresnelBias", "FresnelPower", "Intensity0", "Intensity1", "Intensity2", "Intensity3",
    "Amplitude", "Frequency", "Velocity", "StencilFrontZFailOp", "StencilFrontPassOp", "StencilBackZFailOp",
    "StencilBackPassOp", "ZWriteEnable", "ZEnable", "ShadowIndex", "CameraFocus", "Color0", "Color1", "Color2",
    "Color3", "HalfPixelSize", "MLPUVStretch", "MLPSpecIntensity", "UVStretch0", "UVStretch1", "UVStretch2",
    "UVStretch3", "UVStretch4", "UVStretch5", "UVStretch6", "UVStretch7", "LeafCluster", "LeafAngleMatrices",
    "WindMatrices", "RendertargetOffSet", "RenderComplexity", "SkyBottom", "SunFlat", "SunRange", "SunColor",
    "CloudMod", "CloudPos", "CloudGrad", "Brightness", "Lightness", "Density", "Glow", "Saturation", "Weight",
    "TopColor", "BottomColor", "Move", "Position", "ScaleVector", "Map0uvRes", "Map1uvRes",
};

// Short codes in the order of the Type enumeration, one for each of the NumTypes values.
const char* const TypeNames[nShaderState::NumTypes] = {"v", "b", "i", "f", "f4", "m44", "t"};
}

const char* nShaderState::ParamToString(Param p)
{
    // Out-of-range values assert rather than read past the table.
    n_assert((p >= 0) && (p < nShaderState::NumParameters));
    return ParamNames[p];
}

nShaderState::Param nShaderState::StringToParam(const char* str)
{
    n_assert(str);
    // A case-sensitive, exact strcmp match, so "model" does not find "Model". Each call may scan
    // the whole table.
    for (int i = 0; i < NumParameters; i++)
    {
        if (0 == strcmp(str, ParamNames[i]))
        {
            return Param(i);
        }
    }
    // An unknown or empty name is not fatal; callers must check for InvalidParameter.
    return InvalidParameter;
}

const char* nShaderState::TypeToString(Type t)
{
    n_assert((t >= 0) && (t < nShaderState::NumTypes));
    // The range check protects the direct index into TypeNames.
    return TypeNames[t];
}

#ifndef PLATFORM_GFX_EFFECT_EFFECTDESC_H
#define PLATFORM_GFX_EFFECT_EFFECTDESC_H
//------------------------------------------------------------------------------
//  The parsed form of an effect file: what the parser produces and the
//  compiler turns into programs. Plain data; every name is resolved to an
//  index by the parser, so the compiler needs no lookups by name.
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectpreprocessor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
namespace gfx
{
/// Types of effect parameters.
enum class EffectParamType
{
    Bool,
    Int,
    Float,
    Float2,
    Float3,
    Float4,
    Float4x4,
    Texture,
};

/// Types of annotation values.
enum class EffectAnnotationType
{
    Bool,
    Int,
    Float,
    Float4,
    String,
};

/// GLSL sampler kinds.
enum class EffectSamplerType
{
    Sampler2D,
    Sampler3D,
    SamplerCube,
};

struct EffectAnnotationDesc
{
    std::string name;
    EffectAnnotationType type;
    float floats[4];  ///< Bool, Int and Float keep their value in floats[0] too
    int intValue;     ///< Bool and Int
    std::string text; ///< String
};

struct EffectParamDesc
{
    std::string name;
    std::string semantic;
    EffectParamType type;
    int elements;          ///< array length, 0 for a single value
    bool shared;           ///< lives in the effect pool
    bool hasInit;
    std::vector<double> init;  ///< every component in order when hasInit
    std::vector<EffectAnnotationDesc> annotations;
    int file;
    int line;
};

/// One state a pass or sampler sets: a constant word or a parameter's value.
struct EffectStateDesc
{
    uint32_t id;     ///< Direct3D render or sampler state number
    uint32_t value;  ///< the word when param is -1
    int param;       ///< index into EffectDesc::params, or -1
};

struct EffectSamplerDesc
{
    std::string name;
    EffectSamplerType type;
    int texture;  ///< index of the texture parameter
    std::vector<EffectStateDesc> states;
};

struct EffectPassDesc
{
    std::string name;
    std::vector<EffectAnnotationDesc> annotations;
    std::vector<EffectStateDesc> states;
    bool hasVertex;
    bool hasFragment;
    std::vector<EffectSourceLine> vertex;
    std::vector<EffectSourceLine> fragment;
    int file;
    int line;
};

struct EffectTechniqueDesc
{
    std::string name;
    std::vector<EffectAnnotationDesc> annotations;
    std::vector<EffectPassDesc> passes;
};

struct EffectDesc
{
    std::vector<EffectParamDesc> params;
    std::vector<EffectSamplerDesc> samplers;
    std::vector<EffectTechniqueDesc> techniques;
    /// GLSL of the top-level glsl blocks, put before every stage's own code
    std::vector<EffectSourceLine> common;
    /// file names by the index EffectSourceLine::file holds
    std::vector<std::string> files;
};

/// Components of one element of the type (16 for a matrix, 0 for a texture).
int EffectParamComponents(EffectParamType type);
/// The type's name in effect files ("float4x4").
const char* EffectParamTypeName(EffectParamType type);
}
}
#endif

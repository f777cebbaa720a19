#ifndef PLATFORM_GFX_EFFECT_EFFECTGLSL_H
#define PLATFORM_GFX_EFFECT_EFFECTGLSL_H
//------------------------------------------------------------------------------
//  Turns a pass's code blocks into GLSL sources for the device, and the
//  compiler's messages back into effect file positions.
//
//  Each stage gets the declarations of every parameter (as uniforms of the
//  matching GLSL type) and sampler, the effect's glsl blocks and its own
//  block. "#line" directives keep the compiler's positions on the effect's
//  lines. Compilers do not all report the source string number of #line, so
//  the file goes into the line number itself: line L of file F is numbered
//  (F + 1) * LineBase + L, and numbers below LineBase are generated code.
//  "0:200014(3): error: ..." becomes "lib.fx(14): error: ...".
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectdesc.h"

#include <string>
#include <vector>

namespace platform
{
namespace gfx
{
class EffectGlsl
{
public:
    static const int LineBase = 100000;

    /// The GLSL source of one stage.
    static std::string StageSource(const EffectDesc& desc, const std::vector<EffectSourceLine>& stage);
    /// The GLSL type of a parameter's element ("mat4"), or of a sampler.
    static const char* TypeName(EffectParamType type);
    static const char* SamplerTypeName(EffectSamplerType type);
    /// Rewrites compiler message positions to effect file positions.
    static std::string MapLog(const std::string& log, const std::vector<std::string>& files);
};
}
}
#endif

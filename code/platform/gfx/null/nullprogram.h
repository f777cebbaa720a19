#ifndef PLATFORM_GFX_NULL_NULLPROGRAM_H
#define PLATFORM_GFX_NULL_NULLPROGRAM_H
//------------------------------------------------------------------------------
//  A program of the null device: its uniforms come from the declarations in
//  the sources, and uploaded values are kept for tests to read.
//------------------------------------------------------------------------------
#include "platform/gfx/program.h"

#include <map>
#include <string>
#include <vector>

namespace platform
{
namespace gfx
{
class NullDevice;

class NullProgram : public Program
{
public:
    /// Reads the uniform and vertex input declarations of the sources.
    static void ParseSources(const std::string& vertexSource, const std::string& fragmentSource,
                             std::vector<UniformInfo>* uniforms, std::vector<std::string>* attributes);

    NullProgram(NullDevice* device, std::vector<UniformInfo> uniforms, std::vector<std::string> attributes);

    /// The values last uploaded to a uniform (floats, or ints for int, bool
    /// and sampler uniforms), null when none was.
    const std::vector<float>* FloatValue(const std::string& name) const;
    const std::vector<int>* IntValue(const std::string& name) const;
    uint32_t NumUploads() const { return this->numUploads; }

protected:
    void UploadFloats(const UniformInfo& u, const float* data, uint32_t elements) override;
    void UploadInts(const UniformInfo& u, const int* data, uint32_t elements) override;

private:
    std::map<std::string, std::vector<float>> floats;
    std::map<std::string, std::vector<int>> ints;
    uint32_t numUploads = 0;
};
}
}
#endif

#ifndef PLATFORM_GFX_GL_GLPROGRAM_H
#define PLATFORM_GFX_GL_GLPROGRAM_H
//------------------------------------------------------------------------------
//  GPU program of the GL device, and the prelude and epilogue that wrap
//  the sources (program.h says what they do).
//------------------------------------------------------------------------------
#include "platform/gfx/gl/glinc.h"
#include "platform/gfx/program.h"

#include <memory>
#include <string>

namespace platform
{
namespace gfx
{
class GLDevice;

class GLProgram : public Program
{
public:
    /// Compiles and links; null with the compiler's text in `log` on failure.
    static std::unique_ptr<GLProgram> Build(GLDevice* device, const std::string& vertexSource,
                                            const std::string& fragmentSource, int maxAttributes,
                                            std::string* log);
    ~GLProgram() override;
    GLuint Name() const { return this->name; }

    /// The full source the device compiles for a stage.
    static std::string WrapVertexSource(const std::string& body);
    static std::string WrapFragmentSource(const std::string& body);

protected:
    void UploadFloats(const UniformInfo& u, const float* data, uint32_t elements) override;
    void UploadInts(const UniformInfo& u, const int* data, uint32_t elements) override;

private:
    GLProgram(GLDevice* device, GLuint name, std::vector<UniformInfo> uniforms,
              std::vector<std::string> attributes);

    GLuint name;
};
}
}
#endif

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

// A program is linked twice at most: without the alpha test for the draws
// that do not test (a discard anywhere in a fragment shader costs the
// software rasteriser on every pixel), and with it at the first draw that
// tests alpha. Uniforms go to both; the second starts from the first's
// values.
class GLProgram : public Program
{
public:
    /// Compiles and links; null with the compiler's text in `log` on failure.
    static std::unique_ptr<GLProgram> Build(GLDevice* device, const std::string& vertexSource,
                                            const std::string& fragmentSource, int maxAttributes,
                                            std::string* log);
    ~GLProgram() override;
    /// The program without the alpha test.
    GLuint Name() const { return this->name; }
    /// The program for a draw; the alpha-tested one is linked when first
    /// asked for (on failure the untested one, and the reason in the log).
    GLuint NameFor(bool alphaTest);

    /// The full source the device compiles for a stage.
    static std::string WrapVertexSource(const std::string& body);
    static std::string WrapFragmentSource(const std::string& body, bool alphaTest);

protected:
    void UploadFloats(const UniformInfo& u, const float* data, uint32_t elements) override;
    void UploadInts(const UniformInfo& u, const int* data, uint32_t elements) override;

private:
    GLProgram(GLDevice* device, GLuint name, std::vector<UniformInfo> uniforms,
              std::vector<std::string> attributes);
    void LinkAlphaTested();
    /// Location of `u` in the alpha-tested program.
    GLint TestedLocation(const UniformInfo& u) const;
    /// Uploads to the bound program.
    static void UploadFloatsAt(UniformType type, GLint location, const float* data, uint32_t elements);
    static void UploadIntsAt(UniformType type, GLint location, const int* data, uint32_t elements);

    GLuint name;
    GLuint testedName = 0;
    bool testedTried = false;
    std::string vertexSource;
    std::string fragmentSource;
    int maxAttributes = 0;
    std::vector<GLint> testedLocations;   ///< by index in Uniforms()
};
}
}
#endif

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

// A program is linked in up to four variants: without the alpha test and
// the user clip planes for the draws that use neither (a discard anywhere
// in a fragment shader costs the software rasteriser on every pixel, the
// six clip distances cost its main thread on every vertex), and with
// either or both at the first draw that asks for them. Uniforms go to all
// linked variants; a new one starts from the first's values.
class GLProgram : public Program
{
public:
    /// Compiles and links; null with the compiler's text in `log` on failure.
    static std::unique_ptr<GLProgram> Build(GLDevice* device, const std::string& vertexSource,
                                            const std::string& fragmentSource, int maxAttributes,
                                            std::string* log);
    ~GLProgram() override;
    /// The program without the alpha test and the clip planes.
    GLuint Name() const { return this->variants[0].name; }
    /// The program for a draw; a variant is linked when first asked for
    /// (on failure the plain one, and the reason in the log).
    GLuint NameFor(bool alphaTest, bool clipPlanes);

    /// The full source the device compiles for a stage.
    static std::string WrapVertexSource(const std::string& body, bool clipPlanes);
    static std::string WrapFragmentSource(const std::string& body, bool alphaTest);

protected:
    void UploadFloats(const UniformInfo& u, const float* data, uint32_t elements) override;
    void UploadInts(const UniformInfo& u, const int* data, uint32_t elements) override;

private:
    /// A linked variant: its name and the locations of Uniforms() in it.
    struct Variant
    {
        GLuint name = 0;
        bool tried = false;
        std::vector<GLint> locations;
    };
    /// alpha test 1, clip planes 2
    static size_t VariantIndex(bool alphaTest, bool clipPlanes) { return (alphaTest ? 1u : 0u) | (clipPlanes ? 2u : 0u); }

    GLProgram(GLDevice* device, GLuint name, std::vector<UniformInfo> uniforms,
              std::vector<std::string> attributes);
    void LinkVariant(size_t index);
    /// Uploads to the bound program.
    static void UploadFloatsAt(UniformType type, GLint location, const float* data, uint32_t elements);
    static void UploadIntsAt(UniformType type, GLint location, const int* data, uint32_t elements);
    /// hands each linked variant's location of u to upload(location), with that variant in use
    template <class UPLOAD> void UploadToEveryVariant(const UniformInfo& u, UPLOAD upload);

    Variant variants[4];
    std::string vertexSource;
    std::string fragmentSource;
    int maxAttributes = 0;
};
}
}
#endif

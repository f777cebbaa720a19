#ifndef PLATFORM_GFX_PROGRAM_H
#define PLATFORM_GFX_PROGRAM_H
//------------------------------------------------------------------------------
//  GPU programs: a GLSL 3.30 vertex and fragment shader linked together.
//
//  Sources are shader bodies without a #version line (a leading one is
//  dropped). The device puts a prelude before each and an epilogue after
//  it, so that programs follow Direct3D's conventions without knowing:
//
//  Vertex shader
//   - inputs are named after their semantics (`in vec3 POSITION;`,
//     `in vec2 TEXCOORD0;`, see vertexdeclaration.h);
//   - it writes gl_Position in Direct3D clip space (depth 0..w, y up);
//     after its main the device adds the user clip planes
//     (gl_ClipDistance) and the half-pixel shift of Direct3D's pixel centres.
//  Fragment shader
//   - it writes `gfx_Color0` (and gfx_Color1..3 for more render targets),
//     which the prelude declares;
//   - after its main the device applies the alpha test (AlphaTestEnable,
//     AlphaFunc, AlphaRef) to gfx_Color0.a by discarding.
//  Both
//   - may read gfx_Ambient and gfx_Light[] (light.h);
//   - name their own uniforms freely; names starting with "gfx_" are the
//     device's.
//
//  Matrices are uploaded untransposed from row-major memory, so for the
//  engine's row-vector matrices `M * v` in GLSL equals the engine's v * M.
//  A vector set on a vec2/vec3 uniform gives its first components; bools
//  are ints. Samplers get the texture unit with SetInt; the device's
//  SetTexture and SetSamplerState fill the unit.
//------------------------------------------------------------------------------
#include "platform/gfx/resource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
namespace gfx
{
enum class UniformType : uint32_t
{
    Float,
    Vec2,
    Vec3,
    Vec4,
    Int,
    IVec2,
    IVec3,
    IVec4,
    Bool,
    BVec2,
    BVec3,
    BVec4,
    Mat2,
    Mat3,
    Mat4,
    Sampler2D,
    SamplerCube,
    Sampler3D,
    Other,
};

/// Scalars one element of the type holds (16 for Mat4, 1 for samplers).
uint32_t UniformComponents(UniformType t);
bool IsSamplerType(UniformType t);
/// Int-typed upload (ints, bools, samplers).
bool IsIntUniformType(UniformType t);

struct UniformInfo
{
    std::string name;      ///< without "[0]"
    UniformType type = UniformType::Other;
    uint32_t arraySize = 1;
    int location = -1;
};

class Program : public DeviceObject
{
public:
    Program(Device* device, std::vector<UniformInfo> uniforms, std::vector<std::string> attributes);

    /// The active uniforms outside blocks, by name order of the driver.
    const std::vector<UniformInfo>& Uniforms() const { return this->uniforms; }
    /// The vertex input names the program reads.
    const std::vector<std::string>& Attributes() const { return this->attributes; }
    /// Location of a uniform ("name" or "name[0]"), -1 when it is not active.
    int UniformLocation(const char* name) const;
    const UniformInfo* FindUniform(const char* name) const;

    // Setters by location; a location of -1 or an unknown one is ignored.
    void SetFloat(int location, float v);
    void SetInt(int location, int v);
    void SetBool(int location, bool v);
    /// Four floats; a vecN uniform takes the first N.
    void SetVector(int location, const float v[4]);
    /// 16 floats, row-major, uploaded untransposed.
    void SetMatrix(int location, const float m[16]);
    /// `count` elements of the uniform's own size, packed.
    void SetFloatArray(int location, const float* v, uint32_t count);
    void SetIntArray(int location, const int* v, uint32_t count);
    void SetBoolArray(int location, const bool* v, uint32_t count);
    /// `count` four-float vectors; a vecN array takes the first N of each.
    void SetVectorArray(int location, const float* v4, uint32_t count);
    void SetMatrixArray(int location, const float* m16, uint32_t count);
    /// The uniform at a location, null when none is there.
    const UniformInfo* UniformAt(int location) const { return this->ByLocation(location); }
    /// SetMatrixArray on a mat4 uniform looked up before (the effects'
    /// upload of changed values before every draw).
    void SetMat4Array(const UniformInfo& u, const float* m16, uint32_t count)
    {
        this->UploadFloats(u, m16, count < u.arraySize ? count : u.arraySize);
    }

protected:
    /// Uploads `elements` array elements, each UniformComponents(u.type)
    /// floats (or ints), starting at element 0 of the uniform.
    virtual void UploadFloats(const UniformInfo& u, const float* data, uint32_t elements) = 0;
    virtual void UploadInts(const UniformInfo& u, const int* data, uint32_t elements) = 0;

private:
    const UniformInfo* ByLocation(int location) const;

    std::vector<UniformInfo> uniforms;
    std::vector<std::string> attributes;
    std::vector<int> locationIndex;   ///< location -> index in uniforms, -1 none
};
}
}
#endif

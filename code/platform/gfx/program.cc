/*
 * Holds a linked program's uniform table and vertex inputs, and turns the typed setters into
 * whole-element uploads through UploadFloats and UploadInts, which a device's subclass implements.
 * Each setter finds its uniform through locationIndex, which the constructor builds once. It then
 * converts between float and int data by the uniform's type, pads or cuts the input to whole
 * elements, and clamps the element count to arraySize.
 */
#include "platform/gfx/program.h"

#include <algorithm>
#include <cstring>

namespace platform
{
namespace gfx
{
// Mat2 counts 4 scalars; scalars, samplers and Other count 1.
uint32_t UniformComponents(UniformType t)
{
    switch (t)
    {
    case UniformType::Vec2:
    case UniformType::IVec2:
    case UniformType::BVec2: return 2;
    case UniformType::Vec3:
    case UniformType::IVec3:
    case UniformType::BVec3: return 3;
    case UniformType::Vec4:
    case UniformType::IVec4:
    case UniformType::BVec4:
    case UniformType::Mat2: return 4;
    case UniformType::Mat3: return 9;
    case UniformType::Mat4: return 16;
    default: return 1;
    }
}

bool IsSamplerType(UniformType t)
{
    return t == UniformType::Sampler2D || t == UniformType::SamplerCube || t == UniformType::Sampler3D;
}

bool IsIntUniformType(UniformType t)
{
    switch (t)
    {
    case UniformType::Int:
    case UniformType::IVec2:
    case UniformType::IVec3:
    case UniformType::IVec4:
    case UniformType::Bool:
    case UniformType::BVec2:
    case UniformType::BVec3:
    case UniformType::BVec4:
        return true;
    default:
        return IsSamplerType(t);
    }
}

Program::Program(Device* device, std::vector<UniformInfo> uniforms, std::vector<std::string> attributes)
    : DeviceObject(device), uniforms(std::move(uniforms)), attributes(std::move(attributes))
{
    // The index size follows the largest location: locations 0, 1 and 4 give five slots, with 2
    // and 3 left at -1. No uniforms give an empty index.
    int maxLocation = -1;
    for (const UniformInfo& u : this->uniforms)
    {
        maxLocation = std::max(maxLocation, u.location);
    }
    this->locationIndex.assign(size_t(maxLocation + 1), -1);
    for (size_t i = 0; i < this->uniforms.size(); ++i)
    {
        if (this->uniforms[i].location >= 0)
        {
            // Only an array's first location is entered, so a vec4 c[3] at 1 leaves 2 and 3
            // unmapped, and setters need the base location. When two uniforms share a location,
            // the later one wins.
            this->locationIndex[size_t(this->uniforms[i].location)] = int(i);
        }
    }
}

const UniformInfo* Program::FindUniform(const char* name) const
{
    if (!name)
    {
        return nullptr;
    }
    size_t len = strlen(name);
    // "c[0]" finds "c" and "c[1]" finds nothing; a bare "[0]" is not stripped, because len must
    // exceed 3.
    if (len > 3 && strcmp(name + len - 3, "[0]") == 0)
    {
        len -= 3;
    }
    for (const UniformInfo& u : this->uniforms)
    {
        if (u.name.size() == len && u.name.compare(0, len, name, len) == 0)
        {
            return &u;
        }
    }
    return nullptr;
}

int Program::UniformLocation(const char* name) const
{
    const UniformInfo* u = this->FindUniform(name);
    return u ? u->location : -1;
}

const UniformInfo* Program::ByLocation(int location) const
{
    if (location < 0 || size_t(location) >= this->locationIndex.size() || this->locationIndex[size_t(location)] < 0)
    {
        return nullptr;
    }
    return &this->uniforms[size_t(this->locationIndex[size_t(location)])];
}

void Program::SetFloat(int location, float v)
{
    this->SetFloatArray(location, &v, 1);
}

void Program::SetInt(int location, int v)
{
    this->SetIntArray(location, &v, 1);
}

void Program::SetBool(int location, bool v)
{
    this->SetBoolArray(location, &v, 1);
}

void Program::SetVector(int location, const float v[4])
{
    this->SetVectorArray(location, v, 1);
}

void Program::SetMatrix(int location, const float m[16])
{
    this->SetMatrixArray(location, m, 1);
}

void Program::SetFloatArray(int location, const float* v, uint32_t count)
{
    const UniformInfo* u = this->ByLocation(location);
    if (!u || !v || count == 0)
    {
        return;
    }
    uint32_t n = UniformComponents(u->type);
    // SetFloatArray and SetIntArray hand over to each other only when the type belongs to the
    // other one, so a call crosses over at most once.
    if (IsIntUniformType(u->type))
    {
        // a float array on an int uniform: convert, as the engine's setters
        // of bools and ints through floats expect
        std::vector<int> ints(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            // int() truncates toward zero, so 0.9 on a bool uniform gives 0.
            ints[i] = int(v[i]);
        }
        this->SetIntArray(location, ints.data(), count);
        return;
    }
    // `count` scalars fill whole elements; a scalar on a vector fills x
    uint32_t elements = n == 1 ? count : count / n;
    if (elements == 0)
    {
        // Fewer scalars than one element fill a zeroed element: two floats on a vec4 upload {v0,
        // v1, 0, 0}.
        std::vector<float> one(n, 0.0f);
        std::copy(v, v + count, one.begin());
        this->UploadFloats(*u, one.data(), 1);
        return;
    }
    // Elements beyond arraySize are dropped.
    this->UploadFloats(*u, v, std::min(elements, u->arraySize));
}

void Program::SetIntArray(int location, const int* v, uint32_t count)
{
    const UniformInfo* u = this->ByLocation(location);
    if (!u || !v || count == 0)
    {
        return;
    }
    if (!IsIntUniformType(u->type))
    {
        // Ints on a float uniform become floats and then follow SetFloatArray's element rules.
        std::vector<float> floats(v, v + count);
        this->SetFloatArray(location, floats.data(), count);
        return;
    }
    uint32_t n = UniformComponents(u->type);
    uint32_t elements = n == 1 ? count : count / n;
    if (elements == 0)
    {
        std::vector<int> one(n, 0);
        std::copy(v, v + count, one.begin());
        this->UploadInts(*u, one.data(), 1);
        return;
    }
    this->UploadInts(*u, v, std::min(elements, u->arraySize));
}

void Program::SetBoolArray(int location, const bool* v, uint32_t count)
{
    if (!v)
    {
        return;
    }
    std::vector<int> ints(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        ints[i] = v[i] ? 1 : 0;
    }
    // An empty input ends at SetIntArray's zero-count check.
    this->SetIntArray(location, ints.data(), count);
}

void Program::SetVectorArray(int location, const float* v4, uint32_t count)
{
    const UniformInfo* u = this->ByLocation(location);
    if (!u || !v4 || count == 0)
    {
        return;
    }
    uint32_t n = UniformComponents(u->type);
    // Only float vec4 arrays are copied as given. ivec4 and bvec4 go to the int packing below, and
    // mat2 goes to the float packing, which copies all four floats of each vector.
    if (n == 4 && !IsIntUniformType(u->type) && u->type != UniformType::Mat2)
    {
        this->UploadFloats(*u, v4, std::min(count, u->arraySize));
        return;
    }
    if (n > 4)
    {
        // vectors filling a matrix row by row
        this->SetFloatArray(location, v4, count * 4);
        return;
    }
    // On vec2, vec3 and scalar uniforms each vector gives its first n values. Two vectors on a
    // vec3[2] give {x0, y0, z0, x1, y1, z1}.
    uint32_t elements = std::min(count, u->arraySize);
    if (IsIntUniformType(u->type))
    {
        std::vector<int> packed(size_t(elements) * n);
        for (uint32_t e = 0; e < elements; ++e)
        {
            for (uint32_t c = 0; c < n; ++c)
            {
                // Int packing truncates each float toward zero.
                packed[e * n + c] = int(v4[e * 4 + c]);
            }
        }
        this->UploadInts(*u, packed.data(), elements);
        return;
    }
    std::vector<float> packed(size_t(elements) * n);
    for (uint32_t e = 0; e < elements; ++e)
    {
        for (uint32_t c = 0; c < n; ++c)
        {
            packed[e * n + c] = v4[e * 4 + c];
        }
    }
    this->UploadFloats(*u, packed.data(), elements);
}

void Program::SetMatrixArray(int location, const float* m16, uint32_t count)
{
    const UniformInfo* u = this->ByLocation(location);
    if (!u || !m16 || count == 0)
    {
        return;
    }
    // Only mat4 uniforms take the 16 floats directly, with count clamped to arraySize.
    if (u->type == UniformType::Mat4)
    {
        this->UploadFloats(*u, m16, std::min(count, u->arraySize));
        return;
    }
    // a matrix on a vector array (rows), as effects declare float4 rows[4]
    this->SetVectorArray(location, m16, count * 4);
}
}
}

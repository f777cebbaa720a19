/*
 * Gives the null device's programs a uniform table and a vertex input list read straight from the
 * GLSL text, and keeps what the base class uploads instead of sending it anywhere. ParseSources
 * strips comments from each source, scans it with a small Scanner for uniform and input
 * declarations, and numbers the uniforms. The resulting lists go to the constructor, where Program
 * builds its location index. The Upload overrides then keep the last values per uniform name in
 * two maps for FloatValue and IntValue, count every upload and, while the device is recording, log
 * one entry per upload.
 */
#include "platform/gfx/null/nullprogram.h"

#include "platform/gfx/null/nulldevice.h"

#include <cctype>
#include <map>

namespace platform
{
namespace gfx
{
namespace
{
std::string StripComments(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '/')
        {
            while (i < s.size() && s[i] != '\n')
            {
                ++i;
            }
            // The loop's ++i then steps over the comment's own '\n', or past the end when the
            // comment ends the text, so exactly one break is kept.
            out += '\n';
        }
        else if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '*')
        {
            size_t end = s.find("*/", i + 2);
            // end + 1 is the closing '/', which the loop's ++i then passes.
            i = end == std::string::npos ? s.size() : end + 1;
            out += ' ';
        }
        else
        {
            out += s[i];
        }
    }
    return out;
}

// Maps a GLSL type name to its UniformType; any other name, such as a struct name or "uint", gives
// Other.
UniformType TypeOf(const std::string& t)
{
    static const std::map<std::string, UniformType> types = {
        {"float", UniformType::Float},   {"vec2", UniformType::Vec2},
        {"vec3", UniformType::Vec3},     {"vec4", UniformType::Vec4},
        {"int", UniformType::Int},       {"ivec2", UniformType::IVec2},
        {"ivec3", UniformType::IVec3},   {"ivec4", UniformType::IVec4},
        {"bool", UniformType::Bool},     {"bvec2", UniformType::BVec2},
        {"bvec3", UniformType::BVec3},   {"bvec4", UniformType::BVec4},
        {"mat2", UniformType::Mat2},     {"mat3", UniformType::Mat3},
        {"mat4", UniformType::Mat4},     {"sampler2D", UniformType::Sampler2D},
        {"samplerCube", UniformType::SamplerCube}, {"sampler3D", UniformType::Sampler3D},
    };
    auto it = types.find(t);
    return it == types.end() ? UniformType::Other : it->second;
}

/// a "uniform type name[n];" or "in type name;" of a source
struct Declaration
{
    std::string type;
    std::string name;
    // Stays 1 when the declaration has no brackets.
    uint32_t arraySize = 1;
};

/// reads a declaration's parts from a source position on; every step
/// answers false and leaves the position where it failed
class Scanner
{
public:
    // Keeps a reference to text, so the Scanner must not outlive that string.
    Scanner(const std::string& text, size_t at) : text(text), at(at) {}

    static bool IsWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
    static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

    /// zero or more white space characters; true when at least `least`
    bool Spaces(size_t least = 0)
    {
        const size_t from = this->at;
        while (this->at < this->text.size() && IsSpace(this->text[this->at]))
        {
            ++this->at;
        }
        return this->at - from >= least;
    }
    bool Word(std::string* word)
    {
        const size_t from = this->at;
        while (this->at < this->text.size() && IsWord(this->text[this->at]))
        {
            ++this->at;
        }
        word->assign(this->text, from, this->at - from);
        return this->at > from;
    }
    bool Char(char c)
    {
        if (this->at < this->text.size() && this->text[this->at] == c)
        {
            ++this->at;
            return true;
        }
        return false;
    }
    /// the keyword, not followed by a word character
    bool Keyword(const char* keyword)
    {
        // The trailing word-character check keeps "int" from matching "in" and "highpx" from
        // matching "highp".
        const size_t n = std::char_traits<char>::length(keyword);
        if (this->text.compare(this->at, n, keyword) != 0 ||
            (this->at + n < this->text.size() && IsWord(this->text[this->at + n])))
        {
            return false;
        }
        this->at += n;
        return true;
    }

    const std::string& text;
    size_t at;
};

/// "uniform [lowp|mediump|highp] type name [ '[' digits ']' ] ;", each after
/// a word boundary
std::vector<Declaration> UniformDeclarations(const std::string& text)
{
    std::vector<Declaration> out;
    // Each hit of "uniform" is a candidate. One preceded by a word character, as in "myuniform",
    // is skipped, and Spaces(1) below rejects one followed by a word character, as in "uniforms".
    for (size_t at = text.find("uniform"); at != std::string::npos; at = text.find("uniform", at + 1))
    {
        if (at > 0 && Scanner::IsWord(text[at - 1]))
        {
            continue;
        }
        Scanner s(text, at + 7);
        Declaration d;
        if (!s.Spaces(1))
        {
            continue;
        }
        const size_t qualifier = s.at;
        // With no qualifier, or a qualifier not followed by white space, the position returns to
        // where the type should start.
        if (!(s.Keyword("lowp") || s.Keyword("mediump") || s.Keyword("highp")) || !s.Spaces(1))
        {
            s.at = qualifier;
        }
        std::string digits;
        // Declarations outside this grammar, such as "uniform vec4 a, b;" or a block "uniform
        // Block {", fail a later step and are skipped whole.
        if (!s.Word(&d.type) || !s.Spaces(1) || !s.Word(&d.name))
        {
            continue;
        }
        s.Spaces();
        if (s.Char('['))
        {
            s.Spaces();
            // A size given as a name rather than digits, as in "[N]", skips the declaration.
            // Example: "uniform highp vec4 colors[ 4 ];" gives type "vec4", name "colors" and
            // arraySize 4.
            if (!s.Word(&digits) || digits.find_first_not_of("0123456789") != std::string::npos)
            {
                continue;
            }
            s.Spaces();
            if (!s.Char(']'))
            {
                continue;
            }
            d.arraySize = uint32_t(std::stoul(digits));
            s.Spaces();
        }
        if (!s.Char(';'))
        {
            continue;
        }
        out.push_back(d);
        // The next find starts at s.at, just past the ';', so nothing inside the match is scanned
        // again.
        at = s.at - 1;
    }
    return out;
}

/// "[layout(...)] in type name ;" at the start of the text or after a ';',
/// a line break or a '}'
std::vector<Declaration> InputDeclarations(const std::string& text)
{
    std::vector<Declaration> out;
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Position 0 also starts a candidate, so an input on the first line needs no lead.
        const bool lead = (text[i] == ';' || text[i] == '\n' || text[i] == '}');
        if (!lead && !(i == 0 && from == 0))
        {
            continue;
        }
        Scanner s(text, lead ? i + 1 : i);
        Declaration d;
        s.Spaces();
        const size_t layout = s.at;
        if (s.Keyword("layout"))
        {
            s.Spaces();
            // The first ')' after the '(' ends the layout; without a '(' or a ')' the candidate is
            // dropped.
            const size_t close = s.Char('(') ? text.find(')', s.at) : std::string::npos;
            if (close == std::string::npos)
            {
                continue;
            }
            s.at = close + 1;
            s.Spaces();
        }
        else
        {
            s.at = layout;
        }
        // "in" must be followed by white space, so "int x;" and "inout" fail here.
        if (!s.Keyword("in") || !s.Spaces(1) || !s.Word(&d.type) || !s.Spaces(1) || !s.Word(&d.name))
        {
            continue;
        }
        s.Spaces();
        if (!s.Char(';'))
        {
            continue;
        }
        // Example: "in vec3 POSITION;\nin vec2 TEXCOORD0;" yields both names, with the '\n'
        // leading the second.
        out.push_back(d);
        // the match takes its ';': the next declaration needs a lead of its own
        i = s.at - 1;
        from = s.at;
    }
    return out;
}
}

void NullProgram::ParseSources(const std::string& vertexSource, const std::string& fragmentSource,
                               std::vector<UniformInfo>* uniforms, std::vector<std::string>* attributes)
{
    int nextLocation = 0;
    // The vertex source goes first, so a uniform declared in both keeps the vertex declaration's
    // type and size and its earlier location.
    for (const std::string* source : {&vertexSource, &fragmentSource})
    {
        const std::string text = StripComments(*source);
        for (Declaration d : UniformDeclarations(text))
        {
            bool known = false;
            for (const UniformInfo& u : *uniforms)
            {
                known = known || u.name == d.name;
            }
            if (known)
            {
                continue;
            }
            UniformInfo u;
            u.name = d.name;
            u.type = TypeOf(d.type);
            u.arraySize = d.arraySize;
            u.location = nextLocation;
            // Each uniform takes arraySize consecutive locations. Vertex "uniform mat4 M;" with
            // fragment "uniform vec4 c[3]; uniform sampler2D t;" gives M 0, c 1 and t 4.
            nextLocation += int(u.arraySize);
            uniforms->push_back(u);
        }
    }
    // Only the vertex source's inputs become attributes; a fragment shader's "in" values come from
    // the vertex stage. Declaration order is kept and repeats are not removed.
    for (const Declaration& d : InputDeclarations(StripComments(vertexSource)))
    {
        attributes->push_back(d.name);
    }
}

NullProgram::NullProgram(NullDevice* device, std::vector<UniformInfo> uniforms,
                         std::vector<std::string> attributes)
    : Program(device, std::move(uniforms), std::move(attributes))
{
}

const std::vector<float>* NullProgram::FloatValue(const std::string& name) const
{
    auto it = this->floats.find(name);
    // The pointer stays valid while the program lives, because std::map nodes don't move; a later
    // upload to the same name changes the vector it points at.
    return it == this->floats.end() ? nullptr : &it->second;
}

const std::vector<int>* NullProgram::IntValue(const std::string& name) const
{
    auto it = this->ints.find(name);
    return it == this->ints.end() ? nullptr : &it->second;
}

void NullProgram::UploadFloats(const UniformInfo& u, const float* data, uint32_t elements)
{
    // Counts every upload, including repeats of an unchanged value.
    ++this->numUploads;
    // assign replaces the whole value, so an upload of fewer elements than before shortens the
    // stored vector. The size_t keeps elements times components from wrapping in 32 bits.
    this->floats[u.name].assign(data, data + size_t(elements) * UniformComponents(u.type));
    // The constructor only accepts a NullDevice, which is what this cast relies on.
    NullDevice* d = static_cast<NullDevice*>(this->device);
    if (d && d->IsRecording())
    {
        d->Record("Uniform(" + u.name + ")");
    }
}

void NullProgram::UploadInts(const UniformInfo& u, const int* data, uint32_t elements)
{
    ++this->numUploads;
    // Int uploads go to their own map, so IntValue finds only names uploaded through this path.
    this->ints[u.name].assign(data, data + size_t(elements) * UniformComponents(u.type));
    NullDevice* d = static_cast<NullDevice*>(this->device);
    if (d && d->IsRecording())
    {
        d->Record("Uniform(" + u.name + ")");
    }
}
}
}

//------------------------------------------------------------------------------
//  nO3d2Loader
//------------------------------------------------------------------------------
#include "gfx2/no3d2loader.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace
{
/// the names a "vertexcomps" line may list
const struct
{
    const char* name;
    int bit;
} Components[] = {
    {"coord", nMesh2::Coord},       {"normal", nMesh2::Normal},     {"uv0", nMesh2::Uv0},
    {"uv1", nMesh2::Uv1},           {"uv2", nMesh2::Uv2},           {"uv3", nMesh2::Uv3},
    {"color", nMesh2::Color},       {"tangent", nMesh2::Tangent},   {"binormal", nMesh2::Binormal},
    {"weights", nMesh2::Weights},   {"jindices", nMesh2::JIndices},
};

// These are the characters that separate tokens. A carriage return before the line end counts as
// blank.
bool IsBlank(char c)
{
    return ' ' == c || '\t' == c || '\r' == c || '\n' == c;
}
}

// numGroupsSeen lets Open() tell a missing 'numgroups' line apart from a zero value.
nO3d2Loader::nO3d2Loader() : blockPos(0), blockLen(0), numTokens(0), numGroupsSeen(false)
{
    this->loaderName = "nO3d2Loader";
    this->line[0] = 0;
}

nO3d2Loader::~nO3d2Loader()
{
    this->Close();
}

// Closes and releases the file object and clears the pointer, so a second call and the
// destructor's call do nothing.
void nO3d2Loader::Close()
{
    if (this->file)
    {
        if (this->file->IsOpen())
        {
            this->file->Close();
        }
        this->file->Release();
        this->file = nullptr;
    }
}

// Copies bytes from the block buffer into line up to the next '\n', refilling the buffer BlockSize
// bytes at a time; the '\n' is consumed and not stored. A line longer than LineSize - 1 is cut
// there, and its rest comes back as the next line. Returns true if any byte was taken, so an empty
// line still returns true; it returns false only at end of file with nothing read.
bool nO3d2Loader::ReadLine()
{
    int len = 0;
    bool any = false;
    while (len < LineSize - 1)
    {
        if (this->blockPos >= this->blockLen)
        {
            this->blockLen = this->file->Read(this->block, BlockSize);
            this->blockPos = 0;
            if (this->blockLen <= 0)
            {
                this->blockLen = 0;
                break;
            }
        }
        any = true;
        const char c = this->block[this->blockPos++];
        if ('\n' == c)
        {
            break;
        }
        this->line[len++] = c;
    }
    this->line[len] = 0;
    return any;
}

// Skips lines with no tokens and splits the first non-empty one into tokens that point into line.
// Past MaxTokens, the rest of the line is ignored.
bool nO3d2Loader::NextLine()
{
    while (this->ReadLine())
    {
        // split in place; a zero byte inside the line ends it
        this->numTokens = 0;
        char* p = this->line;
        while (*p && this->numTokens < MaxTokens)
        {
            while (*p && IsBlank(*p))
            {
                p++;
            }
            if (0 == *p)
            {
                break;
            }
            this->tokens[this->numTokens++] = p;
            while (*p && !IsBlank(*p))
            {
                p++;
            }
            // Ends the token in place; the next search starts after the zero written here.
            if (*p)
            {
                *p++ = 0;
            }
        }
        if (this->numTokens > 0)
        {
            return true;
        }
    }
    return false;
}

// The whole token must be a base-10 integer. A trailing character, a leading '+' or a value beyond
// long long is refused.
bool nO3d2Loader::TokenInt(int i, long long& value)
{
    const char* s = this->tokens[i];
    const char* end = s + strlen(s);
    const auto res = std::from_chars(s, end, value);
    if (res.ec != std::errc() || res.ptr != end)
    {
        return this->Refuse("has '%s' where a whole number should be", s);
    }
    return true;
}

// Works as TokenInt() does, but for a float; the whole token must be consumed.
bool nO3d2Loader::TokenFloat(int i, float& value)
{
    const char* s = this->tokens[i];
    const char* end = s + strlen(s);
    const auto res = std::from_chars(s, end, value);
    if (res.ec != std::errc() || res.ptr != end)
    {
        return this->Refuse("has '%s' where a number should be", s);
    }
    return true;
}

// Reads token 1 of a header line into value, refusing a missing value or one outside the int
// range.
bool nO3d2Loader::HeaderInt(int& value)
{
    if (this->numTokens < 2)
    {
        return this->Refuse("has a '%s' line without its value", this->tokens[0]);
    }
    long long v = 0;
    if (!this->TokenInt(1, v))
    {
        return false;
    }
    if (v < INT_MIN || v > INT_MAX)
    {
        return this->Refuse("has an impossible '%s' value (%lld)", this->tokens[0], v);
    }
    value = int(v);
    return true;
}

// Handles one header line, and unknown keywords are passed over. headerDone turns true with the
// group line that completes numGroups, so everything after it is read as data.
bool nO3d2Loader::ReadHeaderLine(bool& headerDone)
{
    const char* keyword = this->tokens[0];
    if (0 == strcmp(keyword, "type"))
    {
        if (this->numTokens < 2)
        {
            return this->Refuse("has a 'type' line without its value");
        }
        // A wrong type is logged in its own wording rather than through Refuse().
        if (0 != strcmp(this->tokens[1], "o3d2"))
        {
            n_log_print("nO3d2Loader: In file '%s' invalid type '%s', must be 'o3d2'\n", this->filename.Get(),
                        this->tokens[1]);
            return false;
        }
    }
    else if (0 == strcmp(keyword, "numgroups"))
    {
        this->numGroupsSeen = true;
        return this->HeaderInt(this->numGroups);
    }
    else if (0 == strcmp(keyword, "numvertices"))
    {
        return this->HeaderInt(this->numVertices);
    }
    else if (0 == strcmp(keyword, "numtris"))
    {
        return this->HeaderInt(this->numTriangles);
    }
    else if (0 == strcmp(keyword, "numedges"))
    {
        return this->HeaderInt(this->numEdges);
    }
    else if (0 == strcmp(keyword, "vertexwidth"))
    {
        return this->HeaderInt(this->fileVertexWidth);
    }
    else if (0 == strcmp(keyword, "vertexcomps"))
    {
        // names outside the table are ignored; the line replaces the mask
        this->fileVertexComponents = 0;
        for (int i = 1; i < this->numTokens; i++)
        {
            for (const auto& c : Components)
            {
                if (0 == strcmp(this->tokens[i], c.name))
                {
                    this->fileVertexComponents |= c.bit;
                }
            }
        }
    }
    else if (0 == strcmp(keyword, "g"))
    {
        // Group lines need a positive group count first. Tokens past the sixth value are ignored.
        if (this->numGroups <= 0)
        {
            return this->Refuse("has a group line before a 'numgroups' line");
        }
        if (this->numTokens < 7)
        {
            return this->Refuse("has a group line with %d of its 6 values", this->numTokens - 1);
        }
        long long values[6];
        for (int i = 0; i < 6; i++)
        {
            if (!this->TokenInt(i + 1, values[i]))
            {
                return false;
            }
        }
        if (!this->AddGroup(values))
        {
            return false;
        }
        // Open() stops reading header lines at the group line that completes the count.
        headerDone = (this->groupArray.Size() == this->numGroups);
    }
    return true;
}

// Resets the per-file state, so one loader can open files in turn after Close(). It then reads
// header lines up to the last group line. A header without all its groups is refused with the most
// specific reason.
bool nO3d2Loader::Open()
{
    n_assert(!this->file);
    this->groupArray.Clear();
    this->numGroupsSeen = false;
    this->blockPos = 0;
    this->blockLen = 0;
    this->file = nFileServer2::Instance()->NewFileObject();
    if (!this->file->Open(this->filename, "r"))
    {
        n_log_print("nO3d2Loader: could not open file '%s'!\n", this->filename.Get());
        this->Close();
        return false;
    }
    bool headerDone = false;
    while (!headerDone && this->NextLine())
    {
        if (!this->ReadHeaderLine(headerDone))
        {
            this->Close();
            return false;
        }
    }
    if (!headerDone)
    {
        if (!this->numGroupsSeen)
        {
            this->Refuse("has no 'numgroups' line");
        }
        else if (this->numGroups <= 0)
        {
            this->Refuse("has no groups");
        }
        else
        {
            this->Refuse("ends after %d of its %d groups", this->groupArray.Size(), this->numGroups);
        }
        this->Close();
        return false;
    }
    // every data line takes at least its keyword, a blank and one digit per
    // value and a line end: counts the file cannot hold are refused before
    // they size any buffer
    // (a width past any real layout is refused later; it only must not overflow here)
    const long long width = (this->fileVertexWidth > 0) ? n_min(this->fileVertexWidth, 64) : 0;
    const long long minBytes = (2 + 2 * width) * (long long)this->numVertices + 8LL * this->numTriangles +
                               10LL * this->numEdges;
    if (minBytes > (long long)this->file->GetSize())
    {
        this->Refuse("is %d bytes long, too short for the lines its header promises", this->file->GetSize());
        this->Close();
        return false;
    }
    // The base Open() checks the header counts and builds the vertex filter.
    return nMeshLoader::Open();
}

// Reads the next non-empty line and requires it to start with keyword and hold exactly numValues
// values. what and index serve only to name the item in the reason.
bool nO3d2Loader::NextDataLine(const char* keyword, int numValues, const char* what, int index)
{
    if (!this->NextLine())
    {
        return this->Refuse("ends before %s %d", what, index);
    }
    if (0 != strcmp(this->tokens[0], keyword))
    {
        return this->Refuse("has a '%s' line where %s %d should be", this->tokens[0], what, index);
    }
    if (this->numTokens - 1 != numValues)
    {
        return this->Refuse("has %d values for %s %d, which takes %d", this->numTokens - 1, what, index, numValues);
    }
    return true;
}

bool nO3d2Loader::ReadVertices(void* buffer, int bufferSize)
{
    n_assert(buffer);
    n_assert(this->file);
    n_assert((this->numVertices * this->vertexWidth * int(sizeof(float))) == bufferSize);
    // When components are dropped, each line is parsed into scratch and filtered into the buffer.
    // Otherwise it is parsed straight into place, and dst moves on by the file width.
    const bool filtered = (this->vertexComponents != this->fileVertexComponents);
    float scratch[64];
    float* dst = static_cast<float*>(buffer);
    for (int i = 0; i < this->numVertices; i++)
    {
        if (!this->NextDataLine("v", this->fileVertexWidth, "vertex", i))
        {
            return false;
        }
        float* values = filtered ? scratch : dst;
        for (int k = 0; k < this->fileVertexWidth; k++)
        {
            if (!this->TokenFloat(k + 1, values[k]))
            {
                return false;
            }
        }
        dst += filtered ? this->FilterVertex(scratch, dst) : this->fileVertexWidth;
    }
    return true;
}

bool nO3d2Loader::ReadIndices(void* buffer, int bufferSize)
{
    n_assert(buffer);
    n_assert(this->file);
    if (Index16 == this->indexType)
    {
        n_assert((this->numIndices * int(sizeof(ushort))) == bufferSize);
    }
    else
    {
        n_assert((this->numIndices * int(sizeof(uint))) == bufferSize);
    }
    // Both views alias the caller's buffer. indexType decides which one is written, at position 3
    // x t + k.
    ushort* indices16 = static_cast<ushort*>(buffer);
    uint* indices32 = static_cast<uint*>(buffer);
    for (int t = 0; t < this->numTriangles; t++)
    {
        if (!this->NextDataLine("t", 3, "triangle", t))
        {
            return false;
        }
        for (int k = 0; k < 3; k++)
        {
            long long value = 0;
            // Each value is checked against the 16-bit limit and the vertex count before it is
            // stored.
            if (!this->TokenInt(k + 1, value) || !this->CheckIndex(value))
            {
                return false;
            }
            if (Index16 == this->indexType)
            {
                indices16[3 * t + k] = ushort(value);
            }
            else
            {
                indices32[3 * t + k] = uint(value);
            }
        }
    }
    return true;
}

bool nO3d2Loader::ReadEdges(void* buffer, int bufferSize)
{
    // A mesh without edges gets false, and its buffer is left untouched.
    if (this->numEdges < 1)
    {
        return false;
    }
    n_assert(buffer);
    n_assert(this->file);
    n_assert((this->numEdges * 4 * int(sizeof(ushort))) == bufferSize);
    ushort* edges = static_cast<ushort*>(buffer);
    for (int e = 0; e < this->numEdges; e++)
    {
        if (!this->NextDataLine("e", 4, "edge", e))
        {
            return false;
        }
        long long values[4];
        for (int k = 0; k < 4; k++)
        {
            if (!this->TokenInt(k + 1, values[k]))
            {
                return false;
            }
        }
        // All four values are checked before any is written, so a refused line leaves its edge
        // slot unwritten.
        if (!this->CheckEdge(values))
        {
            return false;
        }
        for (int k = 0; k < 4; k++)
        {
            edges[4 * e + k] = ushort(values[k]);
        }
    }
    return true;
}

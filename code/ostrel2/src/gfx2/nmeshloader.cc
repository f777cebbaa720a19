//------------------------------------------------------------------------------
//  nMeshLoader
//------------------------------------------------------------------------------
#include "gfx2/nmeshloader.h"
#include "file/nfile.h"
#include "kernel/nkernelserver.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
/// the largest count or group value: index counts (3 per triangle) and
/// their byte sizes (4 per 32-bit index) stay far inside an int
const long long MaxCount = INT_MAX / 64;
}

// validVertexComponents starts with every bit of the low 16 set, so by default every component the
// file declares is kept. indexType starts at 16-bit.
nMeshLoader::nMeshLoader() :
    loaderName("nMeshLoader"),
    indexType(Index16),
    file(nullptr),
    numGroups(0),
    numVertices(0),
    numTriangles(0),
    numIndices(0),
    numEdges(0),
    fileVertexComponents(0),
    fileVertexWidth(0),
    validVertexComponents(0xFFFF),
    vertexComponents(0),
    vertexWidth(0),
    groupArray(0, 16)
{
}

nMeshLoader::~nMeshLoader()
{
    n_assert2(nullptr == this->file, "a mesh loader is closed before it is destroyed");
}

void nMeshLoader::SetFilename(const char* name)
{
    n_assert(name);
    this->filename = name;
}

// Subclasses read their header into the counts, masks and groupArray and then call this. The
// header is checked, the kept mask becomes the file's mask limited to the user's, and the filter
// plan is built from it. Each failure calls Close() and returns false.
bool nMeshLoader::Open()
{
    n_assert2(0 != this->validVertexComponents, "the user wants at least one vertex component");
    if (!this->CheckHeader())
    {
        this->Close();
        return false;
    }
    this->vertexComponents = this->validVertexComponents & this->fileVertexComponents;
    this->vertexWidth = nMesh2::GetVertexWidthFromMask(this->vertexComponents);
    if (0 == this->vertexWidth)
    {
        this->Refuse("has none of the vertex components 0x%x", uint(this->validVertexComponents));
        this->Close();
        return false;
    }
    this->PlanFilter();
    return true;
}

//------------------------------------------------------------------------------
//  The kept components as runs of adjacent floats of a file vertex, worked
//  out once: filtering then copies a run or two per vertex instead of
//  asking every component bit of every vertex.
//------------------------------------------------------------------------------
void nMeshLoader::PlanFilter()
{
    // offset walks the file vertex in component bit order, adding every declared component's width
    // whether it is kept or not.
    this->numFilterRuns = 0;
    int offset = 0;
    for (int i = 0; i < nMesh2::NumVertexComponents; i++)
    {
        const int bit = 1 << i;
        if (0 == (this->fileVertexComponents & bit))
        {
            continue;
        }
        const int width = nMesh2::GetComponentWidth(bit);
        if (this->vertexComponents & bit)
        {
            FilterRun* last = this->numFilterRuns > 0 ? &this->filterRuns[this->numFilterRuns - 1] : nullptr;
            // A kept component right after the previous run extends that run; after a dropped one
            // it opens a new run. With file components of widths 3, 3, 2 and 3 and the last
            // dropped, one run {0, 8} results; dropping the second instead gives {0, 3} and {6,
            // 5}.
            if (last && last->first + last->count == offset)
            {
                last->count += width;
            }
            else
            {
                this->filterRuns[this->numFilterRuns++] = FilterRun{offset, width};
            }
        }
        offset += width;
    }
}

// src holds num file vertices of fileVertexWidth floats each. dst receives num vertices of
// vertexWidth floats each, with the runs packed one after another.
void nMeshLoader::FilterVertices(const float* src, int num, float* dst) const
{
    const int srcWidth = this->fileVertexWidth;
    const int dstWidth = this->vertexWidth;
    if (1 == this->numFilterRuns)
    {
        // the common case: one block of each vertex (say position, normal
        // and first uv of a vertex that also has tangents)
        const int first = this->filterRuns[0].first;
        const size_t bytes = size_t(dstWidth) * sizeof(float);
        for (int v = 0; v < num; v++)
        {
            memcpy(dst + size_t(v) * size_t(dstWidth), src + size_t(v) * size_t(srcWidth) + first, bytes);
        }
        return;
    }
    // With several runs, each is copied in order and the output pointer moves on by its length.
    for (int v = 0; v < num; v++)
    {
        const float* s = src + size_t(v) * size_t(srcWidth);
        float* d = dst + size_t(v) * size_t(dstWidth);
        for (int r = 0; r < this->numFilterRuns; r++)
        {
            memcpy(d, s + this->filterRuns[r].first, size_t(this->filterRuns[r].count) * sizeof(float));
            d += this->filterRuns[r].count;
        }
    }
}

// The base Close() and Read methods only log; a format's loader supplies the real ones. The Read
// methods here always fail.
void nMeshLoader::Close()
{
    n_log_print("nMeshLoader::Close() called!");
}

bool nMeshLoader::ReadVertices(void* /*buffer*/, int /*bufferSize*/)
{
    n_log_print("nMeshLoader::ReadVertices() called!");
    return false;
}

bool nMeshLoader::ReadIndices(void* /*buffer*/, int /*bufferSize*/)
{
    n_log_print("nMeshLoader::ReadIndices() called!");
    return false;
}

bool nMeshLoader::ReadEdges(void* /*buffer*/, int /*bufferSize*/)
{
    n_log_print("nMeshLoader::ReadEdges() called!");
    return false;
}

// Logs the reason with the loader and file names and always returns false, so callers can return
// its result. A reason longer than the 512-byte buffer is cut short.
bool nMeshLoader::Refuse(const char* format, ...)
{
    char reason[512];
    va_list args;
    va_start(args, format);
    vsnprintf(reason, sizeof(reason), format, args);
    va_end(args);
    n_log_print("%s: '%s' %s\n", this->loaderName, this->filename.Get(), reason);
    return false;
}

// Runs from Open() after a subclass has filled the header fields. It also derives numIndices,
// which CheckIndex() and the Read methods rely on.
bool nMeshLoader::CheckHeader()
{
    const struct
    {
        int value;
        const char* name;
    } counts[] = {
        {this->numGroups, "groups"},
        {this->numVertices, "vertices"},
        {this->numTriangles, "triangles"},
        {this->numEdges, "edges"},
    };
    // Every count must lie in 0..MaxCount, which keeps the sums below from overflowing. A group's
    // first index plus its index count is at most 6 x MaxCount, which is under INT_MAX.
    for (const auto& c : counts)
    {
        if (c.value < 0 || c.value > MaxCount)
        {
            return this->Refuse("has an impossible number of %s (%d)", c.name, c.value);
        }
    }
    if (0 == this->numGroups)
    {
        return this->Refuse("has no groups");
    }
    // The number of group lines or records read must equal exactly what the header declares.
    if (this->groupArray.Size() != this->numGroups)
    {
        return this->Refuse("has %d of its %d groups", this->groupArray.Size(), this->numGroups);
    }
    if (0 == this->fileVertexComponents)
    {
        return this->Refuse("declares no vertex components");
    }
    if (0 != (this->fileVertexComponents & ~nMesh2::AllComponents))
    {
        return this->Refuse("declares unknown vertex components (mask 0x%x)", uint(this->fileVertexComponents));
    }
    const int maskWidth = nMesh2::GetVertexWidthFromMask(this->fileVertexComponents);
    if (this->fileVertexWidth != maskWidth)
    {
        return this->Refuse("has a vertex width of %d, but its components take %d floats", this->fileVertexWidth,
                            maskWidth);
    }
    // The vertex buffer size in bytes, numVertices x width x 4, must fit an int. The product is
    // taken in 64-bit arithmetic so the test itself cannot overflow.
    if ((long long)this->numVertices * this->fileVertexWidth * 4 > INT_MAX)
    {
        return this->Refuse("has more vertex data than a buffer can hold (%d vertices)", this->numVertices);
    }
    this->numIndices = 3 * this->numTriangles;
    // Each group's vertex, index and edge range must end within the mesh's totals; a range may end
    // exactly at the total.
    for (int i = 0; i < this->numGroups; i++)
    {
        const nMesh2::Group& g = this->groupArray[i];
        if (g.GetFirstVertex() + g.GetNumVertices() > this->numVertices)
        {
            return this->Refuse("has group %d reaching past its %d vertices", i, this->numVertices);
        }
        if (g.GetFirstIndex() + g.GetNumIndices() > this->numIndices)
        {
            return this->Refuse("has group %d reaching past its %d triangles", i, this->numTriangles);
        }
        if (g.GetFirstEdge() + g.GetNumEdges() > this->numEdges)
        {
            return this->Refuse("has group %d reaching past its %d edges", i, this->numEdges);
        }
    }
    return true;
}

// values are, in order, first vertex, vertex count, first triangle, triangle count, first edge and
// edge count. The triangle values are stored as index values, so first triangle 2 becomes first
// index 6.
bool nMeshLoader::AddGroup(const long long values[6])
{
    // the triangle values become index values (x 3), which must fit an int
    for (int i = 0; i < 6; i++)
    {
        if (values[i] < 0 || values[i] > MaxCount)
        {
            return this->Refuse("has group %d with an impossible value (%lld)", this->groupArray.Size(), values[i]);
        }
    }
    nMesh2::Group group;
    group.SetFirstVertex(int(values[0]));
    group.SetNumVertices(int(values[1]));
    group.SetFirstIndex(int(values[2]) * 3);
    group.SetNumIndices(int(values[3]) * 3);
    group.SetFirstEdge(int(values[4]));
    group.SetNumEdges(int(values[5]));
    this->groupArray.Append(group);
    return true;
}

// Filters one file vertex and returns the number of floats written, so the caller can advance its
// output pointer.
int nMeshLoader::FilterVertex(const float* src, float* dst) const
{
    this->FilterVertices(src, 1, dst);
    return this->vertexWidth;
}

// A 16-bit mesh refuses any value above 0xffff first. After that, every index must name an
// existing vertex in 0..numVertices-1.
bool nMeshLoader::CheckIndex(long long value)
{
    if (Index16 == this->indexType && value > 0xffff)
    {
        return this->Refuse("has the index %lld, which does not fit 16 bits", value);
    }
    if (value < 0 || value >= this->numVertices)
    {
        return this->Refuse("has the index %lld past its %d vertices", value, this->numVertices);
    }
    return true;
}

// values are two face indices followed by two vertex indices, each stored in 16 bits. A face may
// be NoFace instead of a triangle below numTriangles.
bool nMeshLoader::CheckEdge(const long long values[4])
{
    for (int i = 0; i < 4; i++)
    {
        if (values[i] < 0 || values[i] > 0xffff)
        {
            return this->Refuse("has an edge value %lld that does not fit 16 bits", values[i]);
        }
    }
    for (int i = 0; i < 2; i++)
    {
        if (values[i] != NoFace && values[i] >= this->numTriangles)
        {
            return this->Refuse("has an edge on face %lld past its %d triangles", values[i], this->numTriangles);
        }
    }
    for (int i = 2; i < 4; i++)
    {
        if (values[i] >= this->numVertices)
        {
            return this->Refuse("has an edge on vertex %lld past its %d vertices", values[i], this->numVertices);
        }
    }
    return true;
}

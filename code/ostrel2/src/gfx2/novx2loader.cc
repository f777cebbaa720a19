//------------------------------------------------------------------------------
//  nOvx2Loader
//------------------------------------------------------------------------------
#include "gfx2/novx2loader.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"

#include <climits>
#include <vector>

// vertices, indices and edges are read straight into the caller's buffers
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the mesh file is little-endian, like the host");

namespace
{
// Compared against the first header word as read by Int32At().
const nFourCC Ovx2Magic = N_FOURCC('O', 'V', 'X', '2');

// Builds an int from four bytes, lowest first, whatever the byte order of the host.
int Int32At(const uchar* p)
{
    return int(uint(p[0]) | (uint(p[1]) << 8) | (uint(p[2]) << 16) | (uint(p[3]) << 24));
}
}

nOvx2Loader::nOvx2Loader() : vertexOffset(0), indexOffset(0), edgeOffset(0)
{
    this->loaderName = "nOvx2Loader";
}

nOvx2Loader::~nOvx2Loader()
{
    this->Close();
}

void nOvx2Loader::Close()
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

// Opens the file, reads the fixed header and the group records, and hands the rest to the base
// Open(). The section offsets are worked out here for the Read methods to seek to.
bool nOvx2Loader::Open()
{
    n_assert(!this->file);
    this->groupArray.Clear();
    this->file = nFileServer2::Instance()->NewFileObject();
    if (!this->file->Open(this->filename, "rb"))
    {
        n_log_print("nOvx2Loader: could not open file '%s'!\n", this->filename.Get());
        this->Close();
        return false;
    }

    uchar header[HeaderSize];
    if (this->file->Read(header, HeaderSize) != HeaderSize)
    {
        this->Refuse("is too short for a mesh header");
        this->Close();
        return false;
    }
    if (nFourCC(Int32At(header)) != Ovx2Magic)
    {
        n_log_print("nOvx2Loader: '%s' is not a OVX2 file!\n", this->filename.Get());
        this->Close();
        return false;
    }
    // After the magic, the header holds the group count, vertex count, vertex width in floats,
    // triangle count, edge count and component mask, each a 32-bit little-endian int.
    this->numGroups = Int32At(header + 4);
    this->numVertices = Int32At(header + 8);
    this->fileVertexWidth = Int32At(header + 12);
    this->numTriangles = Int32At(header + 16);
    this->numEdges = Int32At(header + 20);
    this->fileVertexComponents = Int32At(header + 24);

    // the counts must be sane before they size anything, and the file must
    // hold every section they promise
    const long long counts[] = {this->numGroups, this->numVertices, this->fileVertexWidth, this->numTriangles,
                                this->numEdges};
    // The component mask is left to CheckHeader(). The five counts must lie in 0..INT_MAX/64 so
    // that the section sizes below cannot overflow.
    for (long long c : counts)
    {
        if (c < 0 || c > INT_MAX / 64)
        {
            this->Refuse("has an impossible count (%lld) in its header", c);
            this->Close();
            return false;
        }
    }
    // Sections follow each other: groups, then vertices of 4-byte floats, then 16-bit indices at 6
    // bytes a triangle, then edges of four 16-bit values at 8 bytes each. With 10 vertices of
    // width 8, 4 triangles and 3 edges, the vertices take 320 bytes, the indices 24 and the edges
    // 24.
    const long long groupsEnd = HeaderSize + (long long)GroupSize * this->numGroups;
    const long long verticesEnd = groupsEnd + 4LL * this->fileVertexWidth * this->numVertices;
    const long long indicesEnd = verticesEnd + 6LL * this->numTriangles;
    const long long edgesEnd = indicesEnd + 8LL * this->numEdges;
    if (edgesEnd > (long long)this->file->GetSize())
    {
        this->Refuse("is %d bytes long, its header asks for %lld", this->file->GetSize(), edgesEnd);
        this->Close();
        return false;
    }
    this->vertexOffset = int(groupsEnd);
    this->indexOffset = int(verticesEnd);
    this->edgeOffset = int(indicesEnd);

    // All group records are read in one call. A file with no groups skips the read, and
    // CheckHeader() refuses it later.
    std::vector<uchar> records(size_t(GroupSize) * size_t(this->numGroups));
    if (!records.empty() && this->file->Read(records.data(), int(records.size())) != int(records.size()))
    {
        this->Refuse("ends inside its groups");
        this->Close();
        return false;
    }
    for (int i = 0; i < this->numGroups; i++)
    {
        const uchar* rec = records.data() + size_t(GroupSize) * size_t(i);
        // Only the first 24 bytes of each record are used: the six group values, which AddGroup()
        // range-checks.
        const long long values[6] = {Int32At(rec), Int32At(rec + 4), Int32At(rec + 8),
                                     Int32At(rec + 12), Int32At(rec + 16), Int32At(rec + 20)};
        if (!this->AddGroup(values))
        {
            this->Close();
            return false;
        }
    }
    return nMeshLoader::Open();
}

// Seeks to an absolute offset and needs the whole read; a failed seek or a short read is refused.
bool nOvx2Loader::ReadSection(int offset, void* buffer, int numBytes, const char* what)
{
    if (!this->file->Seek(offset, nFile::START) || this->file->Read(buffer, numBytes) != numBytes)
    {
        return this->Refuse("ends inside its %s", what);
    }
    return true;
}

bool nOvx2Loader::ReadVertices(void* buffer, int bufferSize)
{
    n_assert(buffer);
    n_assert(this->file);
    n_assert((this->numVertices * this->vertexWidth * int(sizeof(float))) == bufferSize);
    // With the same components, the file section already has the buffer's layout and is read in
    // one go.
    if (this->vertexComponents == this->fileVertexComponents)
    {
        n_assert(this->vertexWidth == this->fileVertexWidth);
        return this->ReadSection(this->vertexOffset, buffer, bufferSize, "vertices");
    }
    // file vertices a block at a time through a scratch buffer, dropping
    // the components the user does not want
    if (!this->file->Seek(this->vertexOffset, nFile::START))
    {
        return this->Refuse("ends inside its vertices");
    }
    // Filtering reads at most 4096 file vertices at a time, so scratch stays bounded however large
    // the mesh is.
    const int blockVertices = 4096;
    std::vector<float> scratch(size_t(n_min(blockVertices, this->numVertices)) * size_t(this->fileVertexWidth));
    float* dst = static_cast<float*>(buffer);
    for (int first = 0; first < this->numVertices; first += blockVertices)
    {
        const int num = n_min(blockVertices, this->numVertices - first);
        const int readSize = num * this->fileVertexWidth * int(sizeof(float));
        if (this->file->Read(scratch.data(), readSize) != readSize)
        {
            return this->Refuse("ends inside its vertices");
        }
        this->FilterVertices(scratch.data(), num, dst);
        dst += size_t(num) * size_t(this->vertexWidth);
    }
    return true;
}

bool nOvx2Loader::ReadIndices(void* buffer, int bufferSize)
{
    n_assert(buffer);
    n_assert(this->file);
    // The file always stores 16-bit indices. For a 32-bit buffer they are read into a temporary
    // block and widened afterwards; for a 16-bit buffer they go straight into the caller's buffer.
    ushort* indices16 = static_cast<ushort*>(buffer);
    std::vector<ushort> block;
    if (Index16 == this->indexType)
    {
        n_assert((this->numIndices * int(sizeof(ushort))) == bufferSize);
    }
    else
    {
        n_assert((this->numIndices * int(sizeof(uint))) == bufferSize);
        block.resize(size_t(this->numIndices));
        indices16 = block.data();
    }
    const int numBytes = this->numIndices * int(sizeof(ushort));
    if (numBytes > 0 && !this->ReadSection(this->indexOffset, indices16, numBytes, "indices"))
    {
        return false;
    }
    // the largest index says whether all are in range (a loop the compiler
    // vectorises); only a bad file is searched for the index to name
    ushort largest = 0;
    for (int i = 0; i < this->numIndices; i++)
    {
        largest = indices16[i] > largest ? indices16[i] : largest;
    }
    if (this->numIndices > 0 && int(largest) >= this->numVertices)
    {
        for (int i = 0; i < this->numIndices; i++)
        {
            if (!this->CheckIndex(indices16[i]))
            {
                return false;
            }
        }
    }
    // Widening runs after the checks, copying from the block into the caller's buffer.
    if (Index32 == this->indexType)
    {
        uint* indices32 = static_cast<uint*>(buffer);
        for (int i = 0; i < this->numIndices; i++)
        {
            indices32[i] = indices16[i];
        }
    }
    return true;
}

bool nOvx2Loader::ReadEdges(void* buffer, int bufferSize)
{
    if (this->numEdges < 1)
    {
        return false;
    }
    n_assert(buffer);
    n_assert(this->file);
    n_assert((this->numEdges * 4 * int(sizeof(ushort))) == bufferSize);
    // Edges are read straight into the buffer and then checked, so a failed check returns false
    // with the buffer already filled.
    if (!this->ReadSection(this->edgeOffset, buffer, bufferSize, "edges"))
    {
        return false;
    }
    const ushort* edges = static_cast<const ushort*>(buffer);
    for (int i = 0; i < this->numEdges; i++)
    {
        const long long values[4] = {edges[4 * i], edges[4 * i + 1], edges[4 * i + 2], edges[4 * i + 3]};
        if (!this->CheckEdge(values))
        {
            return false;
        }
    }
    return true;
}

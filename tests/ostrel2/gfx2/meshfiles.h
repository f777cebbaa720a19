/*
 * Builds a cube as plain vectors and writes it as binary "ovx2" or text "o3d2". Load drives an
 * nMeshLoader through open, header queries, the vertex, index and edge reads, and close. Cube
 * fills a Mesh, WholeCube regroups it, and Ovx2 and O3d2 only read the Mesh. Load fills a Loaded
 * from whatever file the loader is given, so a test can write one file and compare the Loaded with
 * the Mesh it came from.
 */
#ifndef TESTS_OSTREL2_GFX2_MESHFILES_H
#define TESTS_OSTREL2_GFX2_MESHFILES_H
//------------------------------------------------------------------------------
//  Mesh content as plain vectors, written as "ovx2" or "o3d2" files, and
//  read back through a mesh loader the way its users drive it.
//------------------------------------------------------------------------------
#include "gfx2/nmeshloader.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace meshfiles
{
// vertices holds width floats per vertex and indices three per triangle. edges holds four values
// per edge: two triangle numbers, then the edge's two vertex indices.
struct Mesh
{
    /// six values per group: first vertex, vertex count, first triangle,
    /// triangle count, first edge, edge count
    std::vector<int> groups;
    int components = 0;
    int width = 0;
    std::vector<float> vertices;
    std::vector<int> indices;
    std::vector<int> edges;

    // A zero width yields zero vertices instead of dividing by zero, and integer division drops
    // any trailing partial vertex.
    int NumVertices() const { return width ? int(vertices.size()) / width : 0; }
};

/// a unit cube: 8 corners with coord, normal, uv0, tangent and binormal
/// (every float distinct), 12 triangles in two groups, its 18 edges
inline Mesh Cube()
{
    Mesh m;
    m.components = nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0 | nMesh2::Tangent | nMesh2::Binormal;
    m.width = 14;
    for (int v = 0; v < 8; v++)
    {
        // Bits 0, 1 and 2 of v pick the signs of x, y and z, so v = 5 (binary 101) is the corner
        // (1, -1, 1).
        const float x = (v & 1) ? 1.0f : -1.0f, y = (v & 2) ? 1.0f : -1.0f, z = (v & 4) ? 1.0f : -1.0f;
        // The width of 14 is 3 coord, 3 normal (half the coord), 2 uv0 (0.1v, 0.2v), then 3
        // tangent and 3 binormal (1+v through 6+v).
        const float values[14] = {x, y, z, x * 0.5f, y * 0.5f, z * 0.5f, 0.1f * v, 0.2f * v,
                                  1.0f + v, 2.0f + v, 3.0f + v, 4.0f + v, 5.0f + v, 6.0f + v};
        m.vertices.insert(m.vertices.end(), values, values + 14);
    }
    // Six faces with two triangles each. Triangles 0 to 5 cover z=-1, z=+1 and y=-1, and triangles
    // 6 to 11 cover y=+1, x=-1 and x=+1.
    m.indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    // every undirected edge with the (up to) two faces that share it
    for (int t = 0; t < 12; t++)
    {
        for (int k = 0; k < 3; k++)
        {
            // k = 2 wraps round, so the third side joins the last index back to the first.
            const int a = m.indices[3 * t + k], b = m.indices[3 * t + (k + 1) % 3];
            bool known = false;
            for (size_t e = 0; e < m.edges.size(); e += 4)
            {
                // Either direction matches, since a neighbour walks the shared side reversed; a
                // match records t as the edge's second triangle.
                if ((m.edges[e + 2] == b && m.edges[e + 3] == a) || (m.edges[e + 2] == a && m.edges[e + 3] == b))
                {
                    m.edges[e + 1] = t;
                    known = true;
                }
            }
            if (!known)
            {
                // A new side stores t as its first triangle and leaves the second as 0xffff until
                // a later triangle shares it.
                m.edges.insert(m.edges.end(), {t, 0xffff, a, b});
            }
        }
    }
    // On the closed cube each side is shared by two triangles, so 12 × 3 / 2 = 18 edges.
    const int numEdges = int(m.edges.size()) / 4;
    // Both groups span all 8 vertices and every edge; the first takes triangles 0 to 5, the second
    // triangles 6 to 11.
    m.groups = {0, 8, 0, 6, 0, numEdges, 0, 8, 6, 6, 0, numEdges};
    return m;
}

/// the cube as one group of its 12 triangles and 18 edges: a closed
/// volume a shape draws whole and a shadow caster takes
inline Mesh WholeCube()
{
    Mesh m = Cube();
    m.groups = {0, 8, 0, 12, 0, int(m.edges.size()) / 4};
    return m;
}

inline void PutInt(std::string& out, int v)
{
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; i++)
    {
        // Writes the least significant byte first, so 0x01020304 becomes 04 03 02 01; the cast to
        // uint32_t keeps a negative value's two's-complement bits.
        out += char((u >> (8 * i)) & 0xff);
    }
}

inline void PutU16(std::string& out, int v)
{
    // Only the low 16 bits are kept, so 0xffff survives but values above 65535 wrap.
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}

inline std::string Ovx2(const Mesh& m)
{
    // After the magic come six 32-bit counts: groups, vertices, width, triangles, edges,
    // components.
    std::string out = "2XVO";
    PutInt(out, int(m.groups.size() / 6));
    PutInt(out, m.NumVertices());
    PutInt(out, m.width);
    PutInt(out, int(m.indices.size() / 3));
    PutInt(out, int(m.edges.size() / 4));
    PutInt(out, m.components);
    for (int g : m.groups)
    {
        PutInt(out, g);
    }
    for (float f : m.vertices)
    {
        char bytes[4];
        // The float's bytes are copied in host byte order, not converted.
        memcpy(bytes, &f, 4);
        out.append(bytes, 4);
    }
    for (int i : m.indices)
    {
        // Indices and edge values are both written as 16-bit.
        PutU16(out, i);
    }
    for (int e : m.edges)
    {
        PutU16(out, e);
    }
    return out;
}

inline std::string O3d2(const Mesh& m)
{
    static const char* const names[] = {"coord", "normal", "uv0", "uv1", "uv2", "uv3",
                                        "color", "tangent", "binormal", "weights", "jindices"};
    std::ostringstream s;
    // Nine significant digits are enough for any float to survive the trip through text.
    s.precision(9);
    s << "type o3d2\nnumgroups " << m.groups.size() / 6 << "\nnumvertices " << m.NumVertices()
      << "\nvertexwidth " << m.width << "\nnumtris " << m.indices.size() / 3 << "\nnumedges " << m.edges.size() / 4
      << "\nvertexcomps";
    // names[i] is written exactly when bit i of components is set.
    for (int i = 0; i < 11; i++)
    {
        if (m.components & (1 << i))
        {
            s << " " << names[i];
        }
    }
    s << "\n";
    for (size_t g = 0; g < m.groups.size(); g += 6)
    {
        s << "g";
        for (int k = 0; k < 6; k++)
        {
            s << " " << m.groups[g + k];
        }
        s << "\n";
    }
    for (int v = 0; v < m.NumVertices(); v++)
    {
        s << "v";
        for (int k = 0; k < m.width; k++)
        {
            s << " " << m.vertices[size_t(v * m.width + k)];
        }
        s << "\n";
    }
    for (size_t t = 0; t < m.indices.size(); t += 3)
    {
        s << "t " << m.indices[t] << " " << m.indices[t + 1] << " " << m.indices[t + 2] << "\n";
    }
    for (size_t e = 0; e < m.edges.size(); e += 4)
    {
        s << "e " << m.edges[e] << " " << m.edges[e + 1] << " " << m.edges[e + 2] << " " << m.edges[e + 3] << "\n";
    }
    return s.str();
}

/// what a loader delivered
struct Loaded
{
    bool opened = false;
    bool read = false;
    std::vector<nMesh2::Group> groups;
    int components = 0;
    int width = 0;
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    std::vector<uint16_t> edges;
};

/// the whole protocol: open, header, reads in order, close
inline Loaded Load(nMeshLoader& loader, const std::string& path, nMeshLoader::IndexType indexType,
                   int validComponents = 0xffff)
{
    Loaded out;
    loader.SetFilename(path.c_str());
    loader.SetIndexType(indexType);
    loader.SetValidVertexComponents(validComponents);
    // If Open fails, the result has opened and read false and every vector empty.
    out.opened = loader.Open();
    if (!out.opened)
    {
        return out;
    }
    for (int i = 0; i < loader.GetNumGroups(); i++)
    {
        out.groups.push_back(loader.GetGroupAt(i));
    }
    out.components = loader.GetVertexComponents();
    out.width = loader.GetVertexWidth();
    // Buffers are sized from what the loader reports, not from the source Mesh, so a wrong count
    // shows up as a size mismatch.
    out.vertices.resize(size_t(loader.GetNumVertices() * loader.GetVertexWidth()));
    out.indices.resize(size_t(loader.GetNumIndices()));
    // For Index16 the loader fills a 16-bit buffer whose values are then widened, so both index
    // types compare as uint32_t.
    std::vector<uint16_t> indices16(size_t(loader.GetNumIndices()));
    out.edges.resize(size_t(loader.GetNumEdges() * 4));
    // The reads take byte counts: 4 per float or 32-bit index, 2 per 16-bit index or edge value.
    out.read = loader.ReadVertices(out.vertices.data(), int(out.vertices.size() * 4));
    if (nMeshLoader::Index16 == indexType)
    {
        out.read = out.read && loader.ReadIndices(indices16.data(), int(indices16.size() * 2));
        out.indices.assign(indices16.begin(), indices16.end());
    }
    else
    {
        out.read = out.read && loader.ReadIndices(out.indices.data(), int(out.indices.size() * 4));
    }
    // ReadEdges is skipped when there are no edges, and also after an earlier read failed.
    if (out.read && loader.GetNumEdges() > 0)
    {
        out.read = loader.ReadEdges(out.edges.data(), int(out.edges.size() * 2));
    }
    // Close runs even when a read failed.
    loader.Close();
    return out;
}
}

#endif

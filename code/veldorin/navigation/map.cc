//------------------------------------------------------------------------------
//  navigation/map.cc
//------------------------------------------------------------------------------
#include "navigation/map.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/no3d2loader.h"
#include "gfx2/novx2loader.h"
#include "navigation/mapbuilder.h"

#include <climits>
#include <memory>
#include <vector>

// Pairs with VL_DECLARE_FACTORY in the header; NavigationClasses registers the class through
// RegisterWithFactory.
VL_IMPLEMENT_FACTORY(Navigation::Map, Foundation::RefCounted)

namespace Navigation
{
//------------------------------------------------------------------------------
Map::Map() :
    nodes(0, 16),
    isOpen(false)
{
    // large meshes have tens of thousands of nodes, each with an array
    this->nodes.SetFlags(nArray<Node>::DoubleGrowth);
}

//------------------------------------------------------------------------------
Map::~Map()
{
}

//------------------------------------------------------------------------------
bool Map::Open(const nString& fname)
{
    n_assert2(fname.IsValid(), "a map is opened from a mesh file");
    // Close asserts an open map and clears the file name, so it runs only when a map is open; the
    // new name is stored after it.
    if (this->isOpen)
    {
        this->Close();
    }
    // Close keeps the nodes, so they are dropped here; a mesh that fails to read then leaves the
    // map empty rather than holding the last file's graph.
    this->ClearNodes();
    this->fileName = fname;

    std::vector<float> positions;
    std::vector<ushort> indices;
    if (!this->ReadMesh(positions, indices))
    {
        return false;
    }
    MapBuilder builder;
    // Three floats per vertex, so 30 floats give 10 vertices; both counts fit an int because
    // ReadMesh refuses any buffer over INT_MAX bytes.
    if (!builder.Build(this, positions.data(), int(positions.size() / 3), indices.data(), int(indices.size())))
    {
        // Build has already cleared the nodes on refusal, so a refused mesh leaves an empty,
        // closed map whose file name is still set.
        n_log_print("Map: navigation mesh '%s' refused: %s!\n", fname.Get(), builder.GetError().Get());
        return false;
    }
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
bool Map::ReadMesh(std::vector<float>& positions, std::vector<ushort>& indices)
{
    std::unique_ptr<nMeshLoader> loader;
    if (this->fileName.CheckExtension("ovx2"))
    {
        loader.reset(new nOvx2Loader);
    }
    else if (this->fileName.CheckExtension("o3d2"))
    {
        loader.reset(new nO3d2Loader);
    }
    else
    {
        n_fatal_error("Map: No loader for navigation mesh '%s'!", this->fileName.Get());
    }
    loader->SetFilename(this->fileName.Get());
    // 16-bit indices match the ushort vector filled below and the ushort indices MapBuilder takes.
    loader->SetIndexType(nMeshLoader::Index16);
    // the position is all a node needs
    loader->SetValidVertexComponents(nMesh2::Coord);
    if (!loader->Open())
    {
        n_fatal_error("Map: Failed to open file '%s'!", this->fileName.Get());
    }

    const int numVertices = loader->GetNumVertices();
    const int numIndices = loader->GetNumIndices();
    // Computed in long long so the product cannot wrap: 200000000 vertices of three floats need
    // 2400000000 bytes, above INT_MAX, and are refused as too large.
    const long long vertexBytes = (long long)numVertices * loader->GetVertexWidth() * (long long)sizeof(float);
    const long long indexBytes = (long long)numIndices * (long long)sizeof(ushort);
    // The positions vector holds three floats per vertex, so any other width would make the read
    // overrun or underfill it.
    n_assert2(3 == loader->GetVertexWidth(), "the loader refuses a file without the components asked for");
    const char* problem = nullptr;
    if ((vertexBytes > INT_MAX) || (indexBytes > INT_MAX))
    {
        problem = "is too large";
    }
    if (!problem)
    {
        positions.resize(size_t(numVertices) * 3);
        indices.resize(size_t(numIndices));
        // A count of zero skips its read and leaves its vector empty; MapBuilder then refuses zero
        // indices.
        if ((numVertices > 0 && !loader->ReadVertices(positions.data(), int(vertexBytes))) ||
            (numIndices > 0 && !loader->ReadIndices(indices.data(), int(indexBytes))))
        {
            problem = "cannot be read";
        }
    }
    loader->Close();
    if (problem)
    {
        n_log_print("Map: navigation mesh '%s' %s!\n", this->fileName.Get(), problem);
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
void Map::Close()
{
    n_assert(this->isOpen);
    this->fileName.Clear();
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void Map::RenderDebug()
{
    // Unlike Path3D::RenderDebug this method brackets its own shapes; each sphere is scaled to a
    // tenth and raised 0.2 above its node.
    nGfxServer2* gfx = nGfxServer2::Instance();
    const vector4 color(0.3f, 0.7f, 0.3f, 0.3f);
    gfx->BeginShapes();
    for (int i = 0; i < this->nodes.Size(); i++)
    {
        matrix44 model;
        model.Scale(vector3(0.1f, 0.1f, 0.1f));
        model.Translate(this->nodes[i].position + vector3(0.0f, 0.2f, 0.0f));
        gfx->DrawShape(nGfxServer2::Sphere, model, color);
    }
    gfx->EndShapes();
}

//------------------------------------------------------------------------------
int Map::AddNode(const vector3& position)
{
    // The reference from PushBack is used before anything else is appended, since growth can move
    // the array's storage.
    Node& node = this->nodes.PushBack(Node());
    node.position = position;
    return this->nodes.Size() - 1;
}

//------------------------------------------------------------------------------
void Map::Link(int a, int b)
{
    n_assert2((a >= 0) && (a < this->nodes.Size()) && (b >= 0) && (b < this->nodes.Size()),
              "links join nodes of the map");
    if (a == b)
    {
        return;
    }
    nArray<int>& fromA = this->nodes[a].neighbors;
    // Links are always added in pairs, so searching a's list alone tells whether b already lists
    // a; a repeated Link(3, 5) or Link(5, 3) adds nothing.
    if (-1 == fromA.FindIndex(b))
    {
        fromA.Append(b);
        this->nodes[b].neighbors.Append(a);
    }
}

//------------------------------------------------------------------------------
void Map::ClearNodes()
{
    this->nodes.Clear();
}
}

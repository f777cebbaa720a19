//------------------------------------------------------------------------------
//  Fuzz target: the navigation graph of any triangle list (shared and
//  thrice-used edges, repeated and out-of-range vertices, fans wound both
//  ways, duplicate positions), and a path across every graph it accepts.
//  Whatever the mesh, the builder refuses it or gives a graph whose links
//  are symmetric with every node linked, and the path finder ends with
//  the target without an assertion.
//
//  Input: one byte n (vertices 1 to 256), n x two signed bytes (x, z of a
//  vertex on the y = 0 plane), then indices of one byte each, taken modulo
//  n + 2 so that some lie past the vertices; the last two vertices are the
//  path's start and target.
//------------------------------------------------------------------------------
#include "fuzzenv.h"

#include "navigation/map.h"
#include "navigation/mapbuilder.h"
#include "navigation/pathfinder.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
void CheckGraph(const Navigation::Map* map)
{
    for (int i = 0; i < map->GetNumNodes(); i++)
    {
        const nArray<int>& links = map->GetNode(i).neighbors;
        if (links.Empty())
        {
            abort();
        }
        for (int k = 0; k < links.Size(); k++)
        {
            if ((links[k] == i) || (-1 == map->GetNode(links[k]).neighbors.FindIndex(i)))
            {
                abort();
            }
        }
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::Kernel();
    if (size < 1)
    {
        return 0;
    }
    const int numVertices = int(data[0]) + 1;
    size_t pos = 1;
    std::vector<float> positions;
    for (int v = 0; v < numVertices; v++)
    {
        const float x = pos < size ? float(int8_t(data[pos])) : 0.0f;
        const float z = pos + 1 < size ? float(int8_t(data[pos + 1])) : 0.0f;
        positions.insert(positions.end(), {x, 0.0f, z});
        pos += 2;
    }
    std::vector<ushort> indices;
    for (; pos < size; pos++)
    {
        indices.push_back(ushort(data[pos] % (numVertices + 2)));
    }

    Ptr<Navigation::Map> map = Navigation::Map::Create();
    Navigation::MapBuilder builder;
    if (!builder.Build(map, positions.data(), numVertices, indices.data(), int(indices.size())))
    {
        if (map->GetNumNodes() != 0 || builder.GetError().IsEmpty())
        {
            abort();
        }
        return 0;
    }
    CheckGraph(map);
    const size_t last = positions.size() - 3;
    const vector3 start(positions[0], positions[1], positions[2]);
    const vector3 target(positions[last], positions[last + 1], positions[last + 2]);
    Navigation::PathFinder finder;
    finder.SetMap(map);
    Ptr<Navigation::Path3D> path = finder.FindPath(start, target);
    if ((0 == path->GetNumPoints()) || !(path->GetPoints().Back() == target))
    {
        abort();
    }
    return 0;
}

#ifndef TESTS_SUPPORT_VELDORIN_NAVMESHES_H
#define TESTS_SUPPORT_VELDORIN_NAVMESHES_H
//------------------------------------------------------------------------------
//  Navigation meshes for the navigation tests and benchmarks: flat
//  triangle meshes on the y = 0 plane with positions only, as
//  meshfiles::Mesh to write in either mesh format.
//
//  Header only: the test support library links no engine.
//------------------------------------------------------------------------------
#include "ostrel2/gfx2/meshfiles.h"

#include <cmath>

namespace navmeshes
{
/// a mesh of the positions (x, z pairs) and the triangles
inline meshfiles::Mesh Flat(const std::vector<float>& xz, const std::vector<int>& indices)
{
    meshfiles::Mesh m;
    m.components = nMesh2::Coord;
    m.width = 3;
    for (size_t i = 0; i + 1 < xz.size(); i += 2)
    {
        m.vertices.insert(m.vertices.end(), {xz[i], 0.0f, xz[i + 1]});
    }
    m.indices = indices;
    m.groups = {0, m.NumVertices(), 0, int(indices.size() / 3), 0, 0};
    return m;
}

/// n triangles around vertex 0 at the origin, closed: rim vertex i (1..n)
/// at radius 2, triangle i is (0, i, i % n + 1)
inline meshfiles::Mesh Fan(int n)
{
    std::vector<float> xz = {0.0f, 0.0f};
    std::vector<int> indices;
    for (int i = 1; i <= n; i++)
    {
        const float a = 6.2831853f * float(i - 1) / float(n);
        xz.push_back(2.0f * std::cos(a));
        xz.push_back(2.0f * std::sin(a));
        indices.insert(indices.end(), {0, i, i % n + 1});
    }
    return Flat(xz, indices);
}

/// cols x rows unit squares from the origin along +x and +z, each split
/// by its diagonal into two triangles; vertex (c, r) is r * (cols + 1) + c
inline meshfiles::Mesh Grid(int cols, int rows, float size = 1.0f)
{
    std::vector<float> xz;
    for (int r = 0; r <= rows; r++)
    {
        for (int c = 0; c <= cols; c++)
        {
            xz.push_back(size * float(c));
            xz.push_back(size * float(r));
        }
    }
    std::vector<int> indices;
    for (int r = 0; r < rows; r++)
    {
        for (int c = 0; c < cols; c++)
        {
            const int v = r * (cols + 1) + c;
            const int right = v + 1, up = v + cols + 1, diagonal = up + 1;
            indices.insert(indices.end(), {v, up, diagonal, v, diagonal, right});
        }
    }
    return Flat(xz, indices);
}
}
#endif

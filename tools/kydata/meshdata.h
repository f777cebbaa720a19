#ifndef KYDATA_MESHDATA_H
#define KYDATA_MESHDATA_H
//------------------------------------------------------------------------------
//  MeshData: a mesh made of primitives (box, sphere, cylinder, cone, each
//  placed by a matrix), vertices with position, normal and one uv set, and
//  the mesh files the engine reads: "ovx2" (binary) and "o3d2" (text).
//
//  Every triangle faces along its vertices' normals (counter-clockwise
//  seen from outside), as the engine's own shapes do.
//------------------------------------------------------------------------------
#include <string>
#include <vector>

namespace kydata
{
class MeshData
{
public:
    /// row-vector placement: scale, rotations, translation (row 3)
    struct Placement
    {
        float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    };

    void AddBox(float sx, float sy, float sz, const Placement& at);
    void AddSphere(float radius, int slices, int stacks, const Placement& at);
    /// along z from -length/2 (radius r1) to +length/2 (radius r2), capped
    void AddCylinder(float r1, float r2, float length, int slices, const Placement& at);

    int NumVertices() const { return int(this->vertices.size() / 8); }
    int NumTriangles() const { return int(this->indices.size() / 3); }
    /// the box around the positions: centre and half size
    void Bounds(float center[3], float extents[3]) const;

    std::string Ovx2() const;
    std::string O3d2() const;

private:
    int Vertex(const float p[3], const float n[3], float u, float v, const Placement& at);
    void Triangle(int a, int b, int c);

    /// 8 floats per vertex: x y z nx ny nz u v
    std::vector<float> vertices;
    std::vector<int> indices;
};
}
#endif

#ifndef KYDATA_MESHDATA_H
#define KYDATA_MESHDATA_H
//------------------------------------------------------------------------------
//  MeshData: a mesh made of primitives (box, sphere, cylinder, cone, a hull
//  lofted through cross-sections, a rock, a torus, a flat ring, each placed
//  by a matrix), vertices with position, normal and one uv set, and the
//  mesh files the engine reads: "ovx2" (binary) and "o3d2" (text).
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

    /// a cross-section of a lofted hull: at z, half width and half height,
    /// its centre moved by dy up and dx to the side
    struct Section
    {
        float z = 0, halfWidth = 0, halfHeight = 0, dy = 0, dx = 0;
    };
    /// a smooth hull through the sections in their order; each is a
    /// superellipse (roundness 2: an ellipse, larger: squarer); an end of
    /// non-zero size is capped. The texture wraps once around and `tileV`
    /// times along
    void AddLoft(const std::vector<Section>& sections, int slices, float roundness, float tileV, const Placement& at);
    /// a faceted rock: an icosahedron split `detail` times, its corners
    /// pushed in and out by a fixed noise of the seed (`rough` 0: a smooth
    /// ball), scaled to the three radii
    void AddRock(float rx, float ry, float rz, unsigned seed, float rough, int detail, const Placement& at);
    /// a ring tube around the z axis: ring radius, tube radius
    void AddTorus(float radius, float tube, int slices, int sides, const Placement& at);
    /// a flat ring in the xy plane, seen from both sides
    void AddRing(float inner, float outer, int slices, const Placement& at);

    /// Every face flat, its corners of its plane's own normal (rocks,
    /// boxes): the corners of one position and uv become one vertex and the
    /// normals go, for a shader that works a face's normal out from its
    /// plane. The faces keep their corners in their order. A rock keeps
    /// its look with a sixth of the vertices and no normal to hand on.
    /// False, with nothing changed, when a face is not flat.
    bool ShareFacetCorners();
    /// false after ShareFacetCorners: the files hold positions and uvs
    bool HasNormals() const { return this->normals; }

    int NumVertices() const { return int(this->vertices.size() / 8); }
    int NumTriangles() const { return int(this->indices.size() / 3); }
    /// the box around the positions: centre and half size
    void Bounds(float center[3], float extents[3]) const;

    std::string Ovx2() const;
    std::string O3d2() const;

private:
    /// triangles given in local space (positions 3 floats, uvs 2 floats a
    /// point; corners counter-clockwise seen from outside), each face flat:
    /// every corner its own vertex with the face's normal
    void AddFacets(const std::vector<float>& positions, const std::vector<float>& uvs, const std::vector<int>& corners,
                   const Placement& at);
    int Vertex(const float p[3], const float n[3], float u, float v, const Placement& at);
    void Triangle(int a, int b, int c);

    /// 8 floats per vertex: x y z nx ny nz u v (the normal 0 without normals)
    std::vector<float> vertices;
    bool normals = true;
    std::vector<int> indices;
};
}
#endif

#ifndef PLATFORM_GFX_D3DX_SHAPEMESH_H
#define PLATFORM_GFX_D3DX_SHAPEMESH_H
//------------------------------------------------------------------------------
//  Debug shape meshes made in code, shaped like the D3DX shape calls: box,
//  cylinder, sphere, torus and teapot, each one subset of triangles with
//  16-bit indices and vertices of position and normal (the layout D3DX gives
//  them).
//
//  All are centred on the origin. The cylinder runs along z from -length/2
//  (radius1) to +length/2 (radius2), capped at both ends; the sphere's
//  poles lie on z; the torus lies in the xy plane: its tube of radius
//  innerRadius circles the z axis at distance outerRadius. Triangles face
//  outwards: the cross product of (b - a) and (c - a) points along the
//  normals, which is Direct3D's clockwise front face in its left-handed view.
//
//  The teapot is tessellated from its Bezier patches (teapotpatches.h): it
//  stands along y with its body's axis on y, the spout towards +x and the
//  handle towards -x, half its height above and below the origin, its body
//  as wide as the unit sphere.
//------------------------------------------------------------------------------
#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
namespace d3dx
{
struct ShapeVertex
{
    float px, py, pz;
    float nx, ny, nz;
};

struct ShapeMesh
{
    std::vector<ShapeVertex> vertices;
    std::vector<uint16_t> indices;  ///< three per triangle

    int NumFaces() const { return int(this->indices.size() / 3); }
};

/// width along x, height along y, depth along z; all at least 0.
bool CreateBox(float width, float height, float depth, ShapeMesh* mesh, std::string* error);
/// radii at least 0, length at least 0, at least 3 slices and 1 stack.
bool CreateCylinder(float radius1, float radius2, float length, int slices, int stacks, ShapeMesh* mesh,
                    std::string* error);
/// radius at least 0, at least 3 slices and 2 stacks.
bool CreateSphere(float radius, int slices, int stacks, ShapeMesh* mesh, std::string* error);
/// radii at least 0, at least 3 sides and 3 rings.
bool CreateTorus(float innerRadius, float outerRadius, int sides, int rings, ShapeMesh* mesh, std::string* error);
/// each patch cut into steps x steps quads, at least 1 step.
bool CreateTeapot(int steps, ShapeMesh* mesh, std::string* error);
}
}
#endif

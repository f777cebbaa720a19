//------------------------------------------------------------------------------
//  Generated debug shapes.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/shapemesh.h"

#include "platform/gfx/d3dx/teapotpatches.h"

#include <cmath>

namespace platform
{
namespace d3dx
{
namespace
{
const float kPi = 3.14159265358979f;
// Indices are stored as uint16_t, so each Create checks its vertex count against this before
// building; 65535 vertices use the indices 0 to 65534.
const size_t kMaxVertices = 65535;

// Sets the message only when a string was given and returns false, so a caller can return it
// directly. The mesh is left untouched because every check runs before a Builder clears it.
bool Fail(std::string* error, const char* why)
{
    if (error) *error = why;
    return false;
}

// isfinite refuses NaN and the infinities; zero passes, so flat or point-sized shapes are still
// built.
bool ValidSize(float v)
{
    return std::isfinite(v) && v >= 0.0f;
}

/// Appends vertices and triangles; a triangle is turned to face along its
/// vertices' normals, so the shapes below need not track winding.
class Builder
{
public:
    // Clearing here makes each Create replace the mesh's old contents instead of appending to
    // them.
    explicit Builder(ShapeMesh* mesh) : mesh(mesh)
    {
        mesh->vertices.clear();
        mesh->indices.clear();
    }

    int Vertex(float px, float py, float pz, float nx, float ny, float nz)
    {
        // A zero normal stays zero; any other is scaled to unit length, so callers may pass
        // directions of any length.
        const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (len > 0.0f)
        {
            nx /= len, ny /= len, nz /= len;
        }
        this->mesh->vertices.push_back({px, py, pz, nx, ny, nz});
        // The new vertex's index; the Create functions bound the vertex count first, so it fits
        // the uint16_t cast in Triangle.
        return int(this->mesh->vertices.size()) - 1;
    }

    /// the face normal (unnormalised) of the corners a, b, c in that order
    void Cross(int a, int b, int c, float& cx, float& cy, float& cz) const
    {
        const ShapeVertex& va = this->mesh->vertices[size_t(a)];
        const ShapeVertex& vb = this->mesh->vertices[size_t(b)];
        const ShapeVertex& vc = this->mesh->vertices[size_t(c)];
        const float ux = vb.px - va.px, uy = vb.py - va.py, uz = vb.pz - va.pz;
        const float wx = vc.px - va.px, wy = vc.py - va.py, wz = vc.pz - va.pz;
        cx = uy * wz - uz * wy, cy = uz * wx - ux * wz, cz = ux * wy - uy * wx;
    }

    void Triangle(int a, int b, int c)
    {
        const ShapeVertex& va = this->mesh->vertices[size_t(a)];
        const ShapeVertex& vb = this->mesh->vertices[size_t(b)];
        const ShapeVertex& vc = this->mesh->vertices[size_t(c)];
        float cx, cy, cz;
        this->Cross(a, b, c, cx, cy, cz);
        // The sum of the three vertex normals stands for the side the triangle should face; on a
        // box face all three are equal.
        const float nx = va.nx + vb.nx + vc.nx, ny = va.ny + vb.ny + vc.ny, nz = va.nz + vb.nz + vc.nz;
        // A negative dot product means (b - a) x (c - a) points away from the normals, and
        // swapping b and c reverses it. Example: a (0,0,0), b (1,0,0), c (0,1,0) with normals
        // (0,0,-1) give cross (0,0,1) and dot -3, so a, c, b is stored. A dot of exactly zero
        // keeps the given order.
        if (cx * nx + cy * ny + cz * nz < 0.0f)
        {
            std::swap(b, c);
        }
        this->mesh->indices.push_back(uint16_t(a));
        this->mesh->indices.push_back(uint16_t(b));
        this->mesh->indices.push_back(uint16_t(c));
    }

    /// a triangle with area; one whose corners meet or line up is left out
    void TriangleUnlessFlat(int a, int b, int c)
    {
        float cx, cy, cz;
        this->Cross(a, b, c, cx, cy, cz);
        // The squared length of the cross product is four times the squared area, so triangles
        // with an area below about 5e-8 are dropped.
        if (cx * cx + cy * cy + cz * cz > 1e-14f)
        {
            this->Triangle(a, b, c);
        }
    }

    // Splits along the diagonal a-c, so the corners must go around the quad in order; either
    // direction works because each half is oriented on its own.
    void Quad(int a, int b, int c, int d)
    {
        this->Triangle(a, b, c);
        this->Triangle(a, c, d);
    }

private:
    // Not owned: the mesh must outlive the builder.
    ShapeMesh* mesh;
};

/// The four cubic Bernstein weights at t and their derivatives.
void Bernstein(float t, float w[4], float d[4])
{
    // At t = 0 the weights are 1, 0, 0, 0 and the derivatives -3, 3, 0, 0; at t = 0.5 the weights
    // are 0.125, 0.375, 0.375, 0.125.
    const float s = 1.0f - t;
    w[0] = s * s * s;
    w[1] = 3.0f * t * s * s;
    w[2] = 3.0f * t * t * s;
    w[3] = t * t * t;
    d[0] = -3.0f * s * s;
    d[1] = 3.0f * s * s - 6.0f * t * s;
    d[2] = 6.0f * t * s - 3.0f * t * t;
    d[3] = 3.0f * t * t;
}

/// A teapot patch's point and its u and v derivatives at (u, v), in the
/// data set's own frame.
void EvaluatePatch(const uint16_t patch[16], float u, float v, float p[3], float du[3], float dv[3])
{
    float wu[4], du4[4], wv[4], dv4[4];
    Bernstein(u, wu, du4);
    Bernstein(v, wv, dv4);
    for (int k = 0; k < 3; k++)
    {
        // The point and both derivatives are sums built up below, so they start at zero.
        p[k] = du[k] = dv[k] = 0.0f;
    }
    for (int i = 0; i < 4; i++)
    {
        for (int j = 0; j < 4; j++)
        {
            // Patch entries count from 1 into kTeapotPoints, hence the - 1; row i is weighted by v
            // and column j by u.
            const float* c = kTeapotPoints[patch[4 * i + j] - 1];
            for (int k = 0; k < 3; k++)
            {
                p[k] += wv[i] * wu[j] * c[k];
                du[k] += wv[i] * du4[j] * c[k];
                dv[k] += dv4[i] * wu[j] * c[k];
            }
        }
    }
}

/// The outward normal at (u, v). Where the patch closes to a point (the
/// knob's and the bottom's centre) the u derivative vanishes; the normal
/// is then taken a little way in from that edge.
void PatchNormal(const uint16_t patch[16], float u, float v, float n[3])
{
    // Each nudge is tried in turn until the normal's squared length passes 1e-10. If none passes,
    // n keeps the last, near-zero attempt, which Vertex normalises unless it is exactly zero.
    for (float nudge : {0.0f, 1e-3f, 1e-2f})
    {
        // The shift goes towards the middle of the v range: v = 0 is next sampled at 0.001 and
        // then 0.01, and v = 1 at 0.999 and then 0.99.
        const float vv = v < 0.5f ? v + nudge : v - nudge;
        float p[3], du[3], dv[3];
        EvaluatePatch(patch, u, vv, p, du, dv);
        n[0] = du[1] * dv[2] - du[2] * dv[1];
        n[1] = du[2] * dv[0] - du[0] * dv[2];
        n[2] = du[0] * dv[1] - du[1] * dv[0];
        if (n[0] * n[0] + n[1] * n[1] + n[2] * n[2] > 1e-10f)
        {
            return;
        }
    }
}

/// A ring of `slices` vertices around z.
int Ring(Builder& b, int slices, float radius, float z, float nz, bool radialNormals)
{
    // The vertices are appended one after another, so callers reach the j-th one as the returned
    // first index plus j.
    int first = -1;
    for (int j = 0; j < slices; j++)
    {
        // Example with 4 slices: the angles 0, 90, 180 and 270 degrees place vertices at (r, 0),
        // (0, r), (-r, 0) and (0, -r).
        const float t = 2.0f * kPi * float(j) / float(slices);
        const float c = std::cos(t), s = std::sin(t);
        // Radial normals (c, s, nz) are normalised by Vertex; otherwise every normal is (0, 0,
        // nz), as a flat cap needs.
        const int v = radialNormals ? b.Vertex(radius * c, radius * s, z, c, s, nz) : b.Vertex(radius * c, radius * s, z, 0, 0, nz);
        if (j == 0) first = v;
    }
    return first;
}
}

// Each face has its own four vertices carrying the face's normal, so the edges stay sharp: 24
// vertices and 12 triangles in all.
bool CreateBox(float width, float height, float depth, ShapeMesh* mesh, std::string* error)
{
    if (!ValidSize(width) || !ValidSize(height) || !ValidSize(depth))
    {
        return Fail(error, "box sizes must be finite and not negative");
    }
    Builder b(mesh);
    // Half the extent along x, y and z, because the box is centred on the origin.
    const float h[3] = {width * 0.5f, height * 0.5f, depth * 0.5f};
    for (int axis = 0; axis < 3; axis++)
    {
        for (int sign = -1; sign <= 1; sign += 2)
        {
            // u and v are the other two axes in cyclic order: x takes y and z, y takes z and x,
            // and z takes x and y.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            int corner[4];
            // The signs go around the square (-1,-1), (1,-1), (1,1), (-1,1), so the corners come
            // in the order Quad needs.
            const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; k++)
            {
                float p[3], n[3] = {0, 0, 0};
                p[axis] = float(sign) * h[axis];
                p[u] = us[k] * h[u];
                p[v] = vs[k] * h[v];
                n[axis] = float(sign);
                corner[k] = b.Vertex(p[0], p[1], p[2], n[0], n[1], n[2]);
            }
            b.Quad(corner[0], corner[1], corner[2], corner[3]);
        }
    }
    return true;
}

bool CreateCylinder(float radius1, float radius2, float length, int slices, int stacks, ShapeMesh* mesh,
                    std::string* error)
{
    if (!ValidSize(radius1) || !ValidSize(radius2) || !ValidSize(length) || slices < 3 || stacks < 1)
    {
        return Fail(error, "cylinder needs sizes not negative, 3 slices and 1 stack at least");
    }
    // The side has stacks + 1 rings of slices vertices, and each cap adds a centre and its own
    // ring. Example: 32 slices and 10 stacks need 32 * 11 + 2 * 33 = 418 vertices.
    if (size_t(slices) * size_t(stacks + 1) + 2 * size_t(slices + 1) > kMaxVertices)
    {
        return Fail(error, "too many vertices for 16-bit indices");
    }
    Builder b(mesh);
    // the side's normals lean by the slope from radius1 to radius2
    const float slope = length > 0.0f ? (radius1 - radius2) / length : 0.0f;
    int previous = -1;
    for (int i = 0; i <= stacks; i++)
    {
        const float t = float(i) / float(stacks);
        // t runs from 0 to 1, so the radius goes linearly from radius1 to radius2 and z from
        // -length/2 to +length/2. Example: radius1 2, radius2 1 and length 2 give slope 0.5 and a
        // normal (1, 0, 0.5), about (0.894, 0, 0.447) once normalised, leaning towards the narrow
        // end.
        const int ring = Ring(b, slices, radius1 + (radius2 - radius1) * t, -length * 0.5f + length * t, slope, true);
        if (previous >= 0)
        {
            for (int j = 0; j < slices; j++)
            {
                // k wraps the last slice back to the first, so the ring has no seam of repeated
                // vertices.
                const int k = (j + 1) % slices;
                b.Quad(previous + j, previous + k, ring + k, ring + j);
            }
        }
        previous = ring;
    }
    // Each cap gets its own centre and ring with axial normals, apart from the side's vertices, so
    // the rim stays a hard edge.
    for (int end = 0; end < 2; end++)
    {
        const float z = end == 0 ? -length * 0.5f : length * 0.5f;
        const float nz = end == 0 ? -1.0f : 1.0f;
        const int centre = b.Vertex(0, 0, z, 0, 0, nz);
        const int ring = Ring(b, slices, end == 0 ? radius1 : radius2, z, nz, false);
        for (int j = 0; j < slices; j++)
        {
            // A fan from the centre; Triangle sets each triangle's facing, so the same order
            // serves both ends.
            b.Triangle(centre, ring + j, ring + (j + 1) % slices);
        }
    }
    return true;
}

bool CreateSphere(float radius, int slices, int stacks, ShapeMesh* mesh, std::string* error)
{
    if (!ValidSize(radius) || slices < 3 || stacks < 2)
    {
        return Fail(error, "sphere needs a radius not negative, 3 slices and 2 stacks at least");
    }
    // stacks - 1 rings lie between the two poles, which are single vertices. Example: 4 slices and
    // 2 stacks give one equatorial ring of 4 plus 2 poles, an octahedron of 8 triangles.
    if (size_t(slices) * size_t(stacks - 1) + 2 > kMaxVertices)
    {
        return Fail(error, "too many vertices for 16-bit indices");
    }
    Builder b(mesh);
    const int top = b.Vertex(0, 0, radius, 0, 0, 1);
    int previous = -1;
    for (int i = 1; i < stacks; i++)
    {
        // phi is measured from the +z pole; i stops short of 0 and stacks, which are the poles.
        const float phi = kPi * float(i) / float(stacks);
        // ring and z give the point on the unit sphere, which is also its normal; radius scales
        // only the position.
        const float ring = std::sin(phi), z = std::cos(phi);
        int first = -1;
        for (int j = 0; j < slices; j++)
        {
            const float t = 2.0f * kPi * float(j) / float(slices);
            const float nx = ring * std::cos(t), ny = ring * std::sin(t);
            const int v = b.Vertex(radius * nx, radius * ny, radius * z, nx, ny, z);
            if (j == 0) first = v;
        }
        for (int j = 0; j < slices; j++)
        {
            const int k = (j + 1) % slices;
            // The first ring has no ring above it and joins the top pole as a fan.
            if (previous < 0)
            {
                b.Triangle(top, first + j, first + k);
            }
            else
            {
                b.Quad(previous + j, previous + k, first + k, first + j);
            }
        }
        previous = first;
    }
    // At least 2 stacks guarantee one ring, so previous is set by now.
    const int bottom = b.Vertex(0, 0, -radius, 0, 0, -1);
    for (int j = 0; j < slices; j++)
    {
        b.Triangle(bottom, previous + (j + 1) % slices, previous + j);
    }
    return true;
}

bool CreateTorus(float innerRadius, float outerRadius, int sides, int rings, ShapeMesh* mesh, std::string* error)
{
    if (!ValidSize(innerRadius) || !ValidSize(outerRadius) || sides < 3 || rings < 3)
    {
        return Fail(error, "torus needs radii not negative, 3 sides and 3 rings at least");
    }
    // The grid wraps in both directions, so no vertex is repeated at a seam: rings * sides in all.
    if (size_t(sides) * size_t(rings) > kMaxVertices)
    {
        return Fail(error, "too many vertices for 16-bit indices");
    }
    Builder b(mesh);
    for (int i = 0; i < rings; i++)
    {
        // phi goes around z to the tube's centre, and theta goes around the tube.
        const float phi = 2.0f * kPi * float(i) / float(rings);
        for (int j = 0; j < sides; j++)
        {
            const float theta = 2.0f * kPi * float(j) / float(sides);
            const float nx = std::cos(theta) * std::cos(phi);
            const float ny = std::cos(theta) * std::sin(phi);
            const float nz = std::sin(theta);
            // The position is the tube's centre at outerRadius plus innerRadius along the unit
            // normal.
            b.Vertex(outerRadius * std::cos(phi) + innerRadius * nx, outerRadius * std::sin(phi) + innerRadius * ny,
                     innerRadius * nz, nx, ny, nz);
        }
    }
    for (int i = 0; i < rings; i++)
    {
        const int i2 = (i + 1) % rings;
        for (int j = 0; j < sides; j++)
        {
            const int j2 = (j + 1) % sides;
            // Vertex (i, j) sits at i * sides + j; i2 and j2 wrap to 0 at the last ring and side.
            // Example with 3 sides and 3 rings: 9 vertices and 18 triangles.
            b.Quad(i * sides + j, i2 * sides + j, i2 * sides + j2, i * sides + j2);
        }
    }
    return true;
}

bool CreateTeapot(int steps, ShapeMesh* mesh, std::string* error)
{
    if (steps < 1)
    {
        return Fail(error, "teapot needs 1 step per patch at least");
    }
    // Each patch gets its own (steps + 1) x (steps + 1) grid, not shared with neighbouring
    // patches, so the seams repeat vertices.
    if (size_t(kNumTeapotPatches) * size_t(steps + 1) * size_t(steps + 1) > kMaxVertices)
    {
        return Fail(error, "too many vertices for 16-bit indices");
    }
    // the data set stands on z = 0 and reaches 3.15, its body's radius is
    // 2: half size, y up (a turn about x, so the faces keep their side),
    // centred in height
    const float scale = 0.5f, lift = 1.575f;
    Builder b(mesh);
    for (int patch = 0; patch < kNumTeapotPatches; patch++)
    {
        const uint16_t* points = kTeapotPatches[patch];
        // The patch's first vertex; its grid is addressed as first + i * (steps + 1) + j.
        const int first = int(mesh->vertices.size());
        for (int i = 0; i <= steps; i++)
        {
            const float v = float(i) / float(steps);
            for (int j = 0; j <= steps; j++)
            {
                const float u = float(j) / float(steps);
                float p[3], du[3], dv[3], n[3];
                EvaluatePatch(points, u, v, p, du, dv);
                PatchNormal(points, u, v, n);
                // Position and normal take the same turn, (x, y, z) to (x, z, -y); the position is
                // also scaled and lowered. Example: the data set's top at z = 3.15 lands at y =
                // 0.7875 and its base at -0.7875.
                b.Vertex(scale * p[0], scale * (p[2] - lift), -scale * p[1], n[0], n[2], -n[1]);
            }
        }
        for (int i = 0; i < steps; i++)
        {
            for (int j = 0; j < steps; j++)
            {
                // a is grid point (i, j); c = a + steps + 2 is (i + 1, j + 1) and a + steps + 1 is
                // (i + 1, j). Example with 2 steps: rows are 3 wide, a = first and c = first + 4.
                const int a = first + i * (steps + 1) + j;
                const int c = a + steps + 2;
                // a quad at a closed edge has two corners in one place
                b.TriangleUnlessFlat(a, a + 1, c);
                b.TriangleUnlessFlat(a, c, a + steps + 1);
            }
        }
    }
    return true;
}
}
}

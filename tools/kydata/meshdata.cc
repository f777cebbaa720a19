//------------------------------------------------------------------------------
//  kydata/meshdata.cc
//------------------------------------------------------------------------------
#include "kydata/meshdata.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

namespace kydata
{
namespace
{
const float Pi = 3.14159265358979f;

// Little-endian, lowest byte first, whatever the host byte order.
void PutInt(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
    {
        out += char((v >> (8 * i)) & 0xff);
    }
}

// Writes the float's bit pattern, so the file holds exactly the value in memory.
void PutFloat(std::string& out, float f)
{
    uint32_t u;
    memcpy(&u, &f, 4);
    PutInt(out, u);
}

struct V3
{
    float x, y, z;
};

V3 Sub(const V3& a, const V3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

V3 Cross(const V3& a, const V3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const V3& a, const V3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

V3 Normalized(const V3& v)
{
    const float len = std::sqrt(Dot(v, v));
    // A near-zero vector comes back as zero rather than being divided by a tiny length; AddLoft
    // detects this with Dot(n, n) < 0.5.
    return (len > 1e-12f) ? V3{v.x / len, v.y / len, v.z / len} : V3{0, 0, 0};
}

/// a fixed hash of a lattice point: 0..1
float Lattice(int x, int y, int z, unsigned seed)
{
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(z) * 83492791u ^ (seed * 2654435761u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 24 bits of the mixed hash give an exact fraction 0..1.
    return float(h & 0xffffff) / float(0xffffff);
}

/// smooth value noise in 3D: -1..1
float Noise3(float x, float y, float z, unsigned seed)
{
    const int ix = int(std::floor(x)), iy = int(std::floor(y)), iz = int(std::floor(z));
    float fx = x - float(ix), fy = y - float(iy), fz = z - float(iz);
    // Smoothstep 3t^2 - 2t^3: flat at the lattice points, so the value noise has no creases.
    fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy), fz = fz * fz * (3 - 2 * fz);
    float c[2][2][2];
    for (int k = 0; k < 8; k++)
    {
        // Bit 0 of k picks x, bit 1 picks y and bit 2 picks z, so k covers all eight corners of
        // the cell.
        c[k & 1][(k >> 1) & 1][k >> 2] = Lattice(ix + (k & 1), iy + ((k >> 1) & 1), iz + (k >> 2), seed);
    }
    const float x00 = c[0][0][0] + (c[1][0][0] - c[0][0][0]) * fx, x10 = c[0][1][0] + (c[1][1][0] - c[0][1][0]) * fx;
    const float x01 = c[0][0][1] + (c[1][0][1] - c[0][0][1]) * fx, x11 = c[0][1][1] + (c[1][1][1] - c[0][1][1]) * fx;
    const float y0 = x00 + (x10 - x00) * fy, y1 = x01 + (x11 - x01) * fy;
    // Trilinear blend of the eight corner values (0..1), mapped to -1..1.
    return (y0 + (y1 - y0) * fz) * 2.0f - 1.0f;
}

/// text of a float that reads back to the same float
std::string FloatText(float f)
{
    char buf[32];
    // Nine significant digits are enough for every float to read back bit for bit.
    snprintf(buf, sizeof(buf), "%.9g", double(f));
    return buf;
}
}

// Transforms the position by the placement's rows with row 3 as the offset, and the normal by the
// first three rows only. It then renormalizes, appends x, y, z, nx, ny, nz, u, v and returns the
// new index. A zero normal stays zero.
int MeshData::Vertex(const float p[3], const float n[3], float u, float v, const Placement& at)
{
    float wp[3], wn[3];
    for (int c = 0; c < 3; c++)
    {
        wp[c] = p[0] * at.m[0][c] + p[1] * at.m[1][c] + p[2] * at.m[2][c] + at.m[3][c];
        wn[c] = n[0] * at.m[0][c] + n[1] * at.m[1][c] + n[2] * at.m[2][c];
    }
    const float len = std::sqrt(wn[0] * wn[0] + wn[1] * wn[1] + wn[2] * wn[2]);
    for (int c = 0; c < 3; c++)
    {
        wn[c] = (len > 0.0f) ? wn[c] / len : 0.0f;
    }
    const float values[8] = {wp[0], wp[1], wp[2], wn[0], wn[1], wn[2], u, v};
    this->vertices.insert(this->vertices.end(), values, values + 8);
    return this->NumVertices() - 1;
}

// Compares the face's winding, the cross product of its edges, with the sum of its vertex normals.
// If they point apart, b and c swap, so callers may give the corners in either order.
void MeshData::Triangle(int a, int b, int c)
{
    const float* va = &this->vertices[size_t(a) * 8];
    const float* vb = &this->vertices[size_t(b) * 8];
    const float* vc = &this->vertices[size_t(c) * 8];
    const float ux = vb[0] - va[0], uy = vb[1] - va[1], uz = vb[2] - va[2];
    const float wx = vc[0] - va[0], wy = vc[1] - va[1], wz = vc[2] - va[2];
    const float cx = uy * wz - uz * wy, cy = uz * wx - ux * wz, cz = ux * wy - uy * wx;
    const float nx = va[3] + vb[3] + vc[3], ny = va[4] + vb[4] + vc[4], nz = va[5] + vb[5] + vc[5];
    if (cx * nx + cy * ny + cz * nz < 0.0f)
    {
        std::swap(b, c);
    }
    this->indices.insert(this->indices.end(), {a, b, c});
}

// Each face gets its own four vertices with a flat normal, so the edges shade sharp: 24 vertices
// and 12 triangles in all.
void MeshData::AddBox(float sx, float sy, float sz, const Placement& at)
{
    const float h[3] = {sx * 0.5f, sy * 0.5f, sz * 0.5f};
    for (int axis = 0; axis < 3; axis++)
    {
        for (int sign = -1; sign <= 1; sign += 2)
        {
            // u and v are the other two axes in cyclic order; for axis 0 (x), u is y and v is z.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
            int corner[4];
            for (int k = 0; k < 4; k++)
            {
                float p[3], n[3] = {0, 0, 0};
                p[axis] = float(sign) * h[axis];
                p[u] = us[k] * h[u];
                p[v] = vs[k] * h[v];
                n[axis] = float(sign);
                // a picture's top row (v 0) at the face's upper edge: words read upright
                corner[k] = this->Vertex(p, n, (us[k] + 1) * 0.5f, (1 - vs[k]) * 0.5f, at);
            }
            this->Triangle(corner[0], corner[1], corner[2]);
            this->Triangle(corner[0], corner[2], corner[3]);
        }
    }
}

// Builds stacks + 1 rows of slices + 1 vertices from the +y pole (theta 0) down to -y. The seam
// column is doubled so u runs 0..1, and each pole row holds slices + 1 copies of one point.
void MeshData::AddSphere(float radius, int slices, int stacks, const Placement& at)
{
    const int first = this->NumVertices();
    for (int i = 0; i <= stacks; i++)
    {
        const float theta = Pi * float(i) / float(stacks);
        for (int j = 0; j <= slices; j++)
        {
            const float phi = 2.0f * Pi * float(j) / float(slices);
            const float n[3] = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            const float p[3] = {n[0] * radius, n[1] * radius, n[2] * radius};
            this->Vertex(p, n, float(j) / float(slices), float(i) / float(stacks), at);
        }
    }
    for (int i = 0; i < stacks; i++)
    {
        for (int j = 0; j < slices; j++)
        {
            const int a = first + i * (slices + 1) + j, b = a + slices + 1;
            // The top stack skips its upper triangle and the bottom stack its lower one, since
            // those collapse at the poles; stacks 2 with slices 4 gives 4 + 4 = 8 triangles.
            if (i > 0)
            {
                this->Triangle(a, a + 1, b);
            }
            if (i < stacks - 1)
            {
                this->Triangle(a + 1, b + 1, b);
            }
        }
    }
}

void MeshData::AddCylinder(float r1, float r2, float length, int slices, const Placement& at)
{
    const float z0 = -length * 0.5f, z1 = length * 0.5f;
    // the side's normals lean by the slope between the two radii
    const float slope = (length > 0.0f) ? (r1 - r2) / length : 0.0f;
    const int side = this->NumVertices();
    for (int j = 0; j <= slices; j++)
    {
        const float phi = 2.0f * Pi * float(j) / float(slices);
        const float c = std::cos(phi), s = std::sin(phi);
        // The normal (c, s, slope) is not unit length; Vertex renormalizes it. r1 1, r2 0 and
        // length 1 give slope 1, so normals lean 45 degrees toward +z, the narrow end.
        const float n[3] = {c, s, slope};
        const float p0[3] = {r1 * c, r1 * s, z0}, p1[3] = {r2 * c, r2 * s, z1};
        // Two vertices per column, bottom (z0, v 0) then top (z1, v 1), so vertex 2j is the bottom
        // of column j and 2j + 1 its top.
        this->Vertex(p0, n, float(j) / float(slices), 0.0f, at);
        this->Vertex(p1, n, float(j) / float(slices), 1.0f, at);
    }
    for (int j = 0; j < slices; j++)
    {
        const int a = side + 2 * j;
        this->Triangle(a, a + 2, a + 1);
        this->Triangle(a + 1, a + 2, a + 3);
    }
    // the caps, each a fan around its centre; a point end has none
    const float radii[2] = {r1, r2}, zs[2] = {z0, z1};
    for (int cap = 0; cap < 2; cap++)
    {
        if (radii[cap] <= 0.0f)
        {
            continue;
        }
        const float n[3] = {0, 0, cap ? 1.0f : -1.0f};
        const float centre[3] = {0, 0, zs[cap]};
        // Each cap gets its own centre and rim vertices with the axial normal, apart from the
        // side's, so the rim shades sharp; its uv is a disc around (0.5, 0.5).
        const int mid = this->Vertex(centre, n, 0.5f, 0.5f, at);
        for (int j = 0; j <= slices; j++)
        {
            const float phi = 2.0f * Pi * float(j) / float(slices);
            const float p[3] = {radii[cap] * std::cos(phi), radii[cap] * std::sin(phi), zs[cap]};
            this->Vertex(p, n, 0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), at);
        }
        for (int j = 0; j < slices; j++)
        {
            // Triangle fixes the winding of each fan, since the two caps' normals point opposite
            // ways.
            this->Triangle(mid, mid + 1 + j, mid + 2 + j);
        }
    }
}

// Flat shading: every triangle gets three new vertices carrying the normal of (b - a) x (c - a).
// Indices are appended directly, not through Triangle, so the given corner order is kept. Leftover
// corners short of a triangle are ignored.
void MeshData::AddFacets(const std::vector<float>& positions, const std::vector<float>& uvs,
                         const std::vector<int>& corners, const Placement& at)
{
    auto pos = [&](int i) {
        return V3{positions[size_t(i) * 3], positions[size_t(i) * 3 + 1], positions[size_t(i) * 3 + 2]};
    };
    for (size_t t = 0; t + 2 < corners.size(); t += 3)
    {
        const V3 a = pos(corners[t]), b = pos(corners[t + 1]), c = pos(corners[t + 2]);
        const V3 n = Normalized(Cross(Sub(b, a), Sub(c, a)));
        int v[3];
        for (int k = 0; k < 3; k++)
        {
            const int i = corners[t + size_t(k)];
            const V3 p = pos(i);
            const float pa[3] = {p.x, p.y, p.z}, na[3] = {n.x, n.y, n.z};
            v[k] = this->Vertex(pa, na, uvs[size_t(i) * 2], uvs[size_t(i) * 2 + 1], at);
        }
        this->indices.insert(this->indices.end(), {v[0], v[1], v[2]});
    }
}

// Sweeps a superellipse ring through the sections, each with half sizes, an offset and a z; with
// fewer than two sections it adds nothing. Vertices are n rings of slices + 1, the last repeating
// the first point with u 1, then the caps.
void MeshData::AddLoft(const std::vector<Section>& sections, int slices, float roundness, float tileV,
                       const Placement& at)
{
    const size_t n = sections.size();
    if (n < 2)
    {
        return;
    }
    // The exponent is e = 2 / roundness. Roundness 2 gives e 1, an ellipse; larger values push
    // toward a rectangle; 1 gives a diamond; the floor of 0.5 caps e at 4, a pinched star.
    const float e = 2.0f / std::max(0.5f, roundness);
    const int ring = slices + 1;
    // the section rings, then the caps' centres
    auto point = [&](size_t j, int i) {
        // i % slices wraps i = slices onto point 0, and i + slices - 1 then serves as the previous
        // point for i = 0.
        const float t = 2.0f * Pi * float(i % slices) / float(slices);
        const float c = std::cos(t), s = std::sin(t);
        const float x = sections[j].halfWidth * std::copysign(std::pow(std::fabs(c), e), c);
        const float y = sections[j].halfHeight * std::copysign(std::pow(std::fabs(s), e), s);
        return V3{x + sections[j].dx, y + sections[j].dy, sections[j].z};
    };
    const float z0 = sections.front().z, z1 = sections.back().z;
    const float span = (std::fabs(z1 - z0) > 1e-6f) ? (z1 - z0) : 1.0f;
    const int first = this->NumVertices();
    for (size_t j = 0; j < n; j++)
    {
        const V3 centre{sections[j].dx, sections[j].dy, sections[j].z};
        // The end rings use one-sided differences: the first looks at the next ring, the last at
        // the previous one.
        const size_t prev = (j == 0) ? 0 : j - 1, next = (j + 1 == n) ? j : j + 1;
        const bool point0 = sections[j].halfWidth <= 0.0f && sections[j].halfHeight <= 0.0f;
        for (int i = 0; i < ring; i++)
        {
            const V3 p = point(j, i);
            const V3 around = Sub(point(j, i + 1), point(j, i + slices - 1));
            const V3 along = Sub(point(next, i), point(prev, i));
            // The ring tangent crossed with the tangent along the sections; its sign depends on
            // their order and is made outward below.
            V3 nrm = Normalized(Cross(around, along));
            if (point0 || Dot(nrm, nrm) < 0.5f)
            {
                // a pointed end: outward from the axis of the next ring, leaning forward
                const size_t adj = (j == 0) ? 1 : j - 1;
                const V3 radial =
                    Normalized(Sub(point(adj, i), V3{sections[adj].dx, sections[adj].dy, sections[adj].z}));
                const float out = (sections[j].z > sections[adj].z) ? 1.0f : -1.0f;
                nrm = Normalized(V3{radial.x, radial.y, radial.z + out});
            }
            // Flips normals that point toward the section centre. A pointed ring is left out,
            // since its points lie on that centre.
            if (Dot(nrm, Sub(p, centre)) < 0.0f && !point0)
            {
                nrm = {-nrm.x, -nrm.y, -nrm.z};
            }
            const float pa[3] = {p.x, p.y, p.z}, na[3] = {nrm.x, nrm.y, nrm.z};
            // u goes 0..1 around the ring and v grows with z, tileV times over the whole length;
            // span stands in when both ends share one z.
            this->Vertex(pa, na, float(i) / float(slices), tileV * (sections[j].z - z0) / span, at);
        }
    }
    for (size_t j = 0; j + 1 < n; j++)
    {
        for (int i = 0; i < slices; i++)
        {
            // a and a + 1 are neighbours on ring j, and b and b + 1 the same places on ring j + 1.
            const int a = first + int(j) * ring + i, b = a + ring;
            const float* pa = &this->vertices[size_t(a) * 8];
            const float* pa1 = &this->vertices[size_t(a + 1) * 8];
            const float* pb = &this->vertices[size_t(b) * 8];
            const float* pb1 = &this->vertices[size_t(b + 1) * 8];
            // a pointed end folds its quad into one triangle
            if (memcmp(pa, pa1, 12) != 0)
            {
                // Only the 12 position bytes are compared. On a pointed ring every point has the
                // same bits, so the triangle that would have no area is left out.
                this->Triangle(a, a + 1, b + 1);
            }
            if (memcmp(pb, pb1, 12) != 0)
            {
                this->Triangle(a, b + 1, b);
            }
        }
    }
    // Caps at both ends face along +-z, away from the neighbouring section. An end with either
    // half size at zero or below is skipped, which also keeps the uv division below from dividing
    // by zero.
    for (size_t end : {size_t(0), n - 1})
    {
        const Section& s = sections[end];
        if (s.halfWidth <= 0.0f || s.halfHeight <= 0.0f)
        {
            continue;
        }
        // For example, a first section at z 0 and a second at z 2 make the first cap face -z.
        const float out = (s.z > sections[end == 0 ? 1 : n - 2].z) ? 1.0f : -1.0f;
        const float nrm[3] = {0, 0, out};
        const float mid[3] = {s.dx, s.dy, s.z};
        const int centre = this->Vertex(mid, nrm, 0.5f, 0.5f, at);
        for (int i = 0; i < ring; i++)
        {
            const V3 p = point(end, i);
            const float pa[3] = {p.x, p.y, p.z};
            // The cap's uv maps the ring's half sizes onto 0..1 around its centre.
            this->Vertex(pa, nrm, 0.5f + 0.5f * ((p.x - s.dx) / s.halfWidth),
                         0.5f + 0.5f * ((p.y - s.dy) / s.halfHeight), at);
        }
        for (int i = 0; i < slices; i++)
        {
            this->Triangle(centre, centre + 1 + i, centre + 2 + i);
        }
    }
}

// Subdivides the icosahedron detail times, giving 20 * 4^detail faces. It then pushes each unit
// point in or out by noise, scales it per axis, and passes the faces to AddFacets for flat
// shading.
void MeshData::AddRock(float rx, float ry, float rz, unsigned seed, float rough, int detail, const Placement& at)
{
    // the icosahedron
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<V3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<int> faces = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,
                              11, 10, 2, 10, 7, 6, 7, 1, 8, 3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8,
                              3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
    for (V3& p : points)
    {
        p = Normalized(p);
    }
    for (int level = 0; level < detail; level++)
    {
        // middles makes the two faces on an edge share its midpoint, so each edge adds one point
        // and the surface stays closed. The ordered key makes (a, b) and (b, a) match.
        std::map<std::pair<int, int>, int> middles;
        auto middle = [&](int a, int b) {
            const std::pair<int, int> key(std::min(a, b), std::max(a, b));
            const auto it = middles.find(key);
            if (it != middles.end())
            {
                return it->second;
            }
            const V3 m = Normalized(V3{points[size_t(a)].x + points[size_t(b)].x, points[size_t(a)].y + points[size_t(b)].y,
                                       points[size_t(a)].z + points[size_t(b)].z});
            points.push_back(m);
            middles[key] = int(points.size()) - 1;
            return int(points.size()) - 1;
        };
        std::vector<int> split;
        for (size_t f = 0; f < faces.size(); f += 3)
        {
            const int a = faces[f], b = faces[f + 1], c = faces[f + 2];
            const int ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            // Each face becomes its three corner triangles plus the middle one.
            split.insert(split.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        faces.swap(split);
    }
    std::vector<float> positions, uvs;
    for (const V3& p : points)
    {
        // two octaves of noise over the unit ball: bumps and dents
        const float d = Noise3(p.x * 1.5f, p.y * 1.5f, p.z * 1.5f, seed) * 0.7f +
                        Noise3(p.x * 4.0f, p.y * 4.0f, p.z * 4.0f, seed + 1) * 0.3f;
        // The radius factor has a floor of 0.2, so strong roughness cannot fold a point through
        // the centre; rough 0.5 with d -1 gives 0.5.
        const float r = std::max(0.2f, 1.0f + rough * d);
        positions.insert(positions.end(), {p.x * r * rx, p.y * r * ry, p.z * r * rz});
        // uv comes from longitude and latitude on the unit ball, taken before the point is bent.
        uvs.insert(uvs.end(), {0.5f + std::atan2(p.z, p.x) / (2.0f * Pi), std::acos(std::max(-1.0f, std::min(1.0f, p.y))) / Pi});
    }
    // every face counter-clockwise seen from outside: a rock is a bent ball
    // around its centre
    for (size_t f = 0; f < faces.size(); f += 3)
    {
        const float* a = &positions[size_t(faces[f]) * 3];
        const float* b = &positions[size_t(faces[f + 1]) * 3];
        const float* c = &positions[size_t(faces[f + 2]) * 3];
        const V3 n = Cross(V3{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, V3{c[0] - a[0], c[1] - a[1], c[2] - a[2]});
        if (Dot(n, V3{a[0] + b[0] + c[0], a[1] + b[1] + c[1], a[2] + b[2] + c[2]}) < 0.0f)
        {
            std::swap(faces[f + 1], faces[f + 2]);
        }
    }
    this->AddFacets(positions, uvs, faces, at);
}

// Builds slices + 1 rings of sides + 1 vertices around the z axis, with both seams doubled. u
// repeats 4 times around the large circle and v once around the tube.
void MeshData::AddTorus(float radius, float tube, int slices, int sides, const Placement& at)
{
    const int first = this->NumVertices();
    for (int i = 0; i <= slices; i++)
    {
        const float a = 2.0f * Pi * float(i) / float(slices);
        for (int j = 0; j <= sides; j++)
        {
            const float b = 2.0f * Pi * float(j) / float(sides);
            const float n[3] = {std::cos(b) * std::cos(a), std::cos(b) * std::sin(a), std::sin(b)};
            const float p[3] = {radius * std::cos(a) + tube * n[0], radius * std::sin(a) + tube * n[1], tube * n[2]};
            this->Vertex(p, n, float(i) / float(slices) * 4.0f, float(j) / float(sides), at);
        }
    }
    for (int i = 0; i < slices; i++)
    {
        for (int j = 0; j < sides; j++)
        {
            const int a = first + i * (sides + 1) + j, b = a + sides + 1;
            this->Triangle(a, b, b + 1);
            this->Triangle(a, b + 1, a + 1);
        }
    }
}

void MeshData::AddRing(float inner, float outer, int slices, const Placement& at)
{
    // A flat annulus in the z = 0 plane, built twice with normal -z and then +z so it shows from
    // both sides. u is 0 at the inner edge and 1 at the outer; v runs around.
    for (int side = -1; side <= 1; side += 2)
    {
        const int first = this->NumVertices();
        const float n[3] = {0, 0, float(side)};
        for (int i = 0; i <= slices; i++)
        {
            const float a = 2.0f * Pi * float(i) / float(slices);
            const float c = std::cos(a), s = std::sin(a);
            const float p0[3] = {inner * c, inner * s, 0}, p1[3] = {outer * c, outer * s, 0};
            this->Vertex(p0, n, 0.0f, float(i) / float(slices), at);
            this->Vertex(p1, n, 1.0f, float(i) / float(slices), at);
        }
        for (int i = 0; i < slices; i++)
        {
            const int a = first + 2 * i;
            this->Triangle(a, a + 2, a + 1);
            this->Triangle(a + 1, a + 2, a + 3);
        }
    }
}

// Applies only when every triangle is flat: its corners share one normal matching its face to
// 0.9999. Otherwise it returns false with nothing changed. Then it welds vertices and clears
// normals, so both exports write 5 floats per vertex.
bool MeshData::ShareFacetCorners()
{
    typedef std::array<uint32_t, 5> PlaceKey;
    const size_t numCorners = this->indices.size();
    auto at = [this](size_t corner) { return &this->vertices[size_t(this->indices[corner]) * 8]; };
    for (size_t c = 0; c < numCorners; c += 3)
    {
        const float *a = at(c), *b = at(c + 1), *d = at(c + 2);
        const V3 plane =
            Normalized(Cross(V3{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, V3{d[0] - a[0], d[1] - a[1], d[2] - a[2]}));
        for (const float* corner : {a, b, d})
        {
            // memcmp demands bit-equal normals across the corners, and the dot test also rejects a
            // normal that points against the winding.
            if (memcmp(corner + 3, a + 3, 12) != 0 || Dot(plane, V3{corner[3], corner[4], corner[5]}) < 0.9999f)
            {
                return false;
            }
        }
    }
    // one vertex a place: position and uv, bit for bit
    std::map<PlaceKey, int> places;
    std::vector<float> shared;
    std::vector<int> welded;
    for (size_t c = 0; c < numCorners; c++)
    {
        const float* v = at(c);
        PlaceKey key;
        memcpy(key.data(), v, 12);
        memcpy(key.data() + 3, v + 6, 8);
        // The index argument is evaluated before insertion, so new vertices are numbered 0, 1,
        // 2... in first-use order, and a repeated key keeps its first number.
        const auto found = places.emplace(key, int(places.size()));
        if (found.second)
        {
            // Welded vertices keep the 8-float layout with zero normals, so Bounds and the exports
            // still step by 8.
            shared.insert(shared.end(), {v[0], v[1], v[2], 0.0f, 0.0f, 0.0f, v[6], v[7]});
        }
        welded.push_back(found.first->second);
    }
    this->vertices.swap(shared);
    this->indices.swap(welded);
    this->normals = false;
    return true;
}

// Axis-aligned box: the centre is the midpoint and the extents are half sizes. The first vertex (i
// 0) seeds lo and hi, and an empty mesh gives zeros.
void MeshData::Bounds(float center[3], float extents[3]) const
{
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (size_t i = 0; i < this->vertices.size(); i += 8)
    {
        for (int c = 0; c < 3; c++)
        {
            const float v = this->vertices[i + size_t(c)];
            lo[c] = (i == 0 || v < lo[c]) ? v : lo[c];
            hi[c] = (i == 0 || v > hi[c]) ? v : hi[c];
        }
    }
    for (int c = 0; c < 3; c++)
    {
        center[c] = (lo[c] + hi[c]) * 0.5f;
        extents[c] = (hi[c] - lo[c]) * 0.5f;
    }
}

std::string MeshData::Ovx2() const
{
    // coord, normal, uv0: the engine's component bits 1, 2 and 4
    const int components = this->normals ? (1 | 2 | 4) : (1 | 4);
    // 8 or 5 floats per vertex, matching what the vertex loop writes.
    const int width = this->normals ? 8 : 5;
    std::string out;
    // The four tag characters packed into one int and written lowest byte first.
    PutInt(out, (uint32_t('O') << 24) | (uint32_t('V') << 16) | (uint32_t('X') << 8) | uint32_t('2'));
    PutInt(out, 1);
    PutInt(out, uint32_t(this->NumVertices()));
    PutInt(out, uint32_t(width));
    PutInt(out, uint32_t(this->NumTriangles()));
    PutInt(out, 0);
    PutInt(out, components);
    // One group covering every vertex and triangle.
    const uint32_t group[6] = {0, uint32_t(this->NumVertices()), 0, uint32_t(this->NumTriangles()), 0, 0};
    for (uint32_t v : group)
    {
        PutInt(out, v);
    }
    for (size_t i = 0; i < this->vertices.size(); i++)
    {
        if (this->normals || (i % 8) < 3 || (i % 8) > 5)
        {
            PutFloat(out, this->vertices[i]);
        }
    }
    for (int i : this->indices)
    {
        // Each index is written as two bytes, low byte first.
        out += char(i & 0xff);
        out += char((i >> 8) & 0xff);
    }
    return out;
}

// The same mesh as text: header keywords, one group line, a "v" line per vertex and a "t" line per
// triangle, with floats that read back exactly.
std::string MeshData::O3d2() const
{
    std::string out = "type o3d2\nnumgroups 1\nnumvertices " + std::to_string(this->NumVertices()) +
                      "\nvertexwidth " + (this->normals ? "8" : "5") + "\nnumtris " +
                      std::to_string(this->NumTriangles()) + "\nnumedges 0\nvertexcomps coord " +
                      (this->normals ? "normal " : "") + "uv0\n";
    out += "g 0 " + std::to_string(this->NumVertices()) + " 0 " + std::to_string(this->NumTriangles()) + " 0 0\n";
    for (size_t i = 0; i < this->vertices.size(); i += 8)
    {
        out += "v";
        for (size_t c = 0; c < 8; c++)
        {
            if (this->normals || c < 3 || c > 5)
            {
                out += " " + FloatText(this->vertices[i + c]);
            }
        }
        out += "\n";
    }
    for (size_t i = 0; i < this->indices.size(); i += 3)
    {
        out += "t " + std::to_string(this->indices[i]) + " " + std::to_string(this->indices[i + 1]) + " " +
               std::to_string(this->indices[i + 2]) + "\n";
    }
    return out;
}
}

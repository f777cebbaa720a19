//------------------------------------------------------------------------------
//  kydata/meshdata.cc
//------------------------------------------------------------------------------
#include "kydata/meshdata.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kydata
{
namespace
{
const float Pi = 3.14159265358979f;

void PutInt(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
    {
        out += char((v >> (8 * i)) & 0xff);
    }
}

void PutFloat(std::string& out, float f)
{
    uint32_t u;
    memcpy(&u, &f, 4);
    PutInt(out, u);
}

/// text of a float that reads back to the same float
std::string FloatText(float f)
{
    char buf[32];
    snprintf(buf, sizeof(buf), "%.9g", double(f));
    return buf;
}
}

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

void MeshData::AddBox(float sx, float sy, float sz, const Placement& at)
{
    const float h[3] = {sx * 0.5f, sy * 0.5f, sz * 0.5f};
    for (int axis = 0; axis < 3; axis++)
    {
        for (int sign = -1; sign <= 1; sign += 2)
        {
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
                corner[k] = this->Vertex(p, n, (us[k] + 1) * 0.5f, (vs[k] + 1) * 0.5f, at);
            }
            this->Triangle(corner[0], corner[1], corner[2]);
            this->Triangle(corner[0], corner[2], corner[3]);
        }
    }
}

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
        const float n[3] = {c, s, slope};
        const float p0[3] = {r1 * c, r1 * s, z0}, p1[3] = {r2 * c, r2 * s, z1};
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
        const int mid = this->Vertex(centre, n, 0.5f, 0.5f, at);
        for (int j = 0; j <= slices; j++)
        {
            const float phi = 2.0f * Pi * float(j) / float(slices);
            const float p[3] = {radii[cap] * std::cos(phi), radii[cap] * std::sin(phi), zs[cap]};
            this->Vertex(p, n, 0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), at);
        }
        for (int j = 0; j < slices; j++)
        {
            this->Triangle(mid, mid + 1 + j, mid + 2 + j);
        }
    }
}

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
    const int components = 1 | 2 | 4;
    std::string out;
    PutInt(out, (uint32_t('O') << 24) | (uint32_t('V') << 16) | (uint32_t('X') << 8) | uint32_t('2'));
    PutInt(out, 1);
    PutInt(out, uint32_t(this->NumVertices()));
    PutInt(out, 8);
    PutInt(out, uint32_t(this->NumTriangles()));
    PutInt(out, 0);
    PutInt(out, components);
    const uint32_t group[6] = {0, uint32_t(this->NumVertices()), 0, uint32_t(this->NumTriangles()), 0, 0};
    for (uint32_t v : group)
    {
        PutInt(out, v);
    }
    for (float f : this->vertices)
    {
        PutFloat(out, f);
    }
    for (int i : this->indices)
    {
        out += char(i & 0xff);
        out += char((i >> 8) & 0xff);
    }
    return out;
}

std::string MeshData::O3d2() const
{
    std::string out = "type o3d2\nnumgroups 1\nnumvertices " + std::to_string(this->NumVertices()) +
                      "\nvertexwidth 8\nnumtris " + std::to_string(this->NumTriangles()) +
                      "\nnumedges 0\nvertexcomps coord normal uv0\n";
    out += "g 0 " + std::to_string(this->NumVertices()) + " 0 " + std::to_string(this->NumTriangles()) + " 0 0\n";
    for (size_t i = 0; i < this->vertices.size(); i += 8)
    {
        out += "v";
        for (size_t c = 0; c < 8; c++)
        {
            out += " " + FloatText(this->vertices[i + c]);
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

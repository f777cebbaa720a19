#include "platform/gfx/d3dx/shapemesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

using namespace platform::d3dx;

namespace
{
typedef std::tuple<long, long, long> Key;

Key KeyOf(const ShapeVertex& v)
{
    // positions that meet are equal up to rounding
    return Key(std::lround(v.px * 1e4), std::lround(v.py * 1e4), std::lround(v.pz * 1e4));
}

/// Every edge between two positions is used once in each direction: the
/// surface is closed and every triangle is wound the same way as its
/// neighbours.
void ExpectClosedAndConsistent(const ShapeMesh& mesh)
{
    std::map<std::pair<Key, Key>, int> directed;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    {
        for (int e = 0; e < 3; e++)
        {
            const Key a = KeyOf(mesh.vertices[mesh.indices[t + size_t(e)]]);
            const Key b = KeyOf(mesh.vertices[mesh.indices[t + size_t((e + 1) % 3)]]);
            if (a != b) directed[{a, b}]++;
        }
    }
    for (const auto& edge : directed)
    {
        EXPECT_EQ(edge.second, 1);
        const auto back = directed.find({edge.first.second, edge.first.first});
        EXPECT_TRUE(back != directed.end() && back->second == 1);
    }
}

/// Unit normals, indices in range, and every triangle facing along its normals.
void ExpectOutwardTriangles(const ShapeMesh& mesh)
{
    for (const ShapeVertex& v : mesh.vertices)
    {
        EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-4f);
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    {
        ASSERT_LT(mesh.indices[t + 2], mesh.vertices.size());
        const ShapeVertex& a = mesh.vertices[mesh.indices[t]];
        const ShapeVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const ShapeVertex& c = mesh.vertices[mesh.indices[t + 2]];
        const float ux = b.px - a.px, uy = b.py - a.py, uz = b.pz - a.pz;
        const float wx = c.px - a.px, wy = c.py - a.py, wz = c.pz - a.pz;
        const float cx = uy * wz - uz * wy, cy = uz * wx - ux * wz, cz = ux * wy - uy * wx;
        EXPECT_GT(cx * (a.nx + b.nx + c.nx) + cy * (a.ny + b.ny + c.ny) + cz * (a.nz + b.nz + c.nz), 0.0f)
            << "triangle " << t / 3;
    }
}
}

TEST(ShapeMesh, TheEngineShapesAreClosedAndFaceOutwards)
{
    struct Case
    {
        const char* name;
        std::function<bool(ShapeMesh*, std::string*)> make;
        size_t vertices;
        int faces;
        std::function<float(const ShapeVertex&)> surface;  ///< 0 on the shape's surface
    };
    const Case cases[] = {
        {"box", [](ShapeMesh* m, std::string* e) { return CreateBox(1, 2, 3, m, e); }, 24, 12,
         [](const ShapeVertex& v) {
             return std::max({std::fabs(v.px) / 0.5f, std::fabs(v.py) / 1.0f, std::fabs(v.pz) / 1.5f}) - 1.0f;
         }},
        {"cylinder", [](ShapeMesh* m, std::string* e) { return CreateCylinder(1, 1, 1, 18, 1, m, e); }, 74, 72,
         [](const ShapeVertex& v) {
             const float r = std::sqrt(v.px * v.px + v.py * v.py);
             return std::fabs(v.pz) > 0.4999f ? std::max(0.0f, r - 1.0f) : r - 1.0f;
         }},
        {"sphere", [](ShapeMesh* m, std::string* e) { return CreateSphere(1, 12, 6, m, e); }, 62, 120,
         [](const ShapeVertex& v) { return std::sqrt(v.px * v.px + v.py * v.py + v.pz * v.pz) - 1.0f; }},
        {"torus", [](ShapeMesh* m, std::string* e) { return CreateTorus(0.25f, 1, 18, 12, m, e); }, 216, 432,
         [](const ShapeVertex& v) {
             const float q = std::sqrt(v.px * v.px + v.py * v.py) - 1.0f;
             return std::sqrt(q * q + v.pz * v.pz) - 0.25f;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShapeMesh mesh;
        std::string error;
        ASSERT_TRUE(c.make(&mesh, &error)) << error;
        EXPECT_EQ(mesh.vertices.size(), c.vertices);
        EXPECT_EQ(mesh.NumFaces(), c.faces);
        for (const ShapeVertex& v : mesh.vertices)
        {
            EXPECT_NEAR(c.surface(v), 0.0f, 1e-4f);
        }
        ExpectOutwardTriangles(mesh);
        ExpectClosedAndConsistent(mesh);
    }
    // the engine's torus (tube 1, ring 0.5) overlaps itself but still builds
    ShapeMesh engineTorus;
    std::string error;
    EXPECT_TRUE(CreateTorus(1, 0.5f, 18, 12, &engineTorus, &error));
    EXPECT_EQ(engineTorus.NumFaces(), 432);
}

namespace
{
/// The distance along the ray to its nearest triangle, and that triangle's
/// facing (the cross product of its edges); false when it hits none.
bool NearestHit(const ShapeMesh& mesh, const float o[3], const float d[3], float* facing)
{
    float nearest = INFINITY;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    {
        const ShapeVertex& a = mesh.vertices[mesh.indices[t]];
        const ShapeVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const ShapeVertex& c = mesh.vertices[mesh.indices[t + 2]];
        const float e1[3] = {b.px - a.px, b.py - a.py, b.pz - a.pz};
        const float e2[3] = {c.px - a.px, c.py - a.py, c.pz - a.pz};
        const float p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
        const float det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
        if (std::fabs(det) < 1e-12f)
        {
            continue;
        }
        const float s[3] = {o[0] - a.px, o[1] - a.py, o[2] - a.pz};
        const float u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
        const float q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
        const float v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
        const float dist = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
        if (u < 0.0f || v < 0.0f || u + v > 1.0f || dist <= 0.0f || dist >= nearest)
        {
            continue;
        }
        nearest = dist;
        const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                            e1[0] * e2[1] - e1[1] * e2[0]};
        *facing = n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
    }
    return std::isfinite(nearest);
}
}

TEST(ShapeMesh, TheTeapotStandsOnYWithItsSpoutTowardsXAndFacesOutwards)
{
    ShapeMesh teapot;
    std::string error;
    ASSERT_TRUE(CreateTeapot(8, &teapot, &error)) << error;
    // 32 patches of 9 x 9 vertices and 8 x 8 quads; the 8 quads of each of
    // the 8 patches that close to a point (knob and bottom) lose a triangle
    EXPECT_EQ(teapot.vertices.size(), 32u * 81u);
    EXPECT_EQ(teapot.NumFaces(), 32 * 128 - 8 * 8);
    ExpectOutwardTriangles(teapot);

    float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (const ShapeVertex& v : teapot.vertices)
    {
        const float p[3] = {v.px, v.py, v.pz};
        for (int k = 0; k < 3; k++)
        {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    // the handle's back at -1.5, the spout's lip short of 1.77; knob and
    // bottom 0.7875 above and below; the body as wide as the unit sphere
    EXPECT_NEAR(lo[0], -1.5f, 1e-5f);
    EXPECT_GT(hi[0], 1.6f);
    EXPECT_LT(hi[0], 1.77f);
    EXPECT_NEAR(lo[1], -0.7875f, 1e-5f);
    EXPECT_NEAR(hi[1], 0.7875f, 1e-5f);
    EXPECT_NEAR(lo[2], -1.0f, 1e-5f);
    EXPECT_NEAR(hi[2], 1.0f, 1e-5f);

    // seen from outside, at the body, the spout and the handle, the first
    // surface a ray meets faces the ray
    const float targets[][3] = {{0.0f, 0.0f, 0.0f}, {1.3f, 0.1f, 0.0f}, {-1.35f, 0.1f, 0.0f}};
    const float from[][3] = {{0, 0, 5}, {0, 0, -5}, {0, 5, 0}, {0, -5, 0}, {5, 0.5f, 0}, {-5, 0.5f, 0},
                             {3, 3, 3}, {-3, 3, -3}, {3, -3, -3}, {-3, -3, 3}};
    int hits = 0;
    for (const auto& target : targets)
    {
        for (const auto& o : from)
        {
            float d[3] = {target[0] - o[0], target[1] - o[1], target[2] - o[2]};
            float facing = 0.0f;
            if (NearestHit(teapot, o, d, &facing))
            {
                hits++;
                EXPECT_LT(facing, 0.0f) << "towards " << target[0] << " from " << o[0] << " " << o[1] << " " << o[2];
            }
        }
    }
    EXPECT_GE(hits, 25);

    EXPECT_FALSE(CreateTeapot(0, &teapot, &error));
    EXPECT_FALSE(CreateTeapot(50, &teapot, &error));
    EXPECT_EQ(error, "too many vertices for 16-bit indices");
}

TEST(ShapeMesh, ConeNormalsLeanWithTheSlope)
{
    ShapeMesh cone;
    std::string error;
    ASSERT_TRUE(CreateCylinder(1, 0, 1, 4, 1, &cone, &error));
    // the first side vertex sits on +x at the wide end: its normal is (1, 0, 1) normalised
    EXPECT_NEAR(cone.vertices[0].nx, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(cone.vertices[0].nz, std::sqrt(0.5f), 1e-5f);
}

TEST(ShapeMesh, BadArgumentsAreRefused)
{
    ShapeMesh mesh;
    std::string error;
    EXPECT_FALSE(CreateBox(-1, 1, 1, &mesh, &error));
    EXPECT_FALSE(CreateBox(NAN, 1, 1, &mesh, &error));
    EXPECT_FALSE(CreateCylinder(1, 1, 1, 2, 1, &mesh, &error));
    EXPECT_FALSE(CreateCylinder(1, 1, 1, 3, 0, &mesh, &error));
    EXPECT_FALSE(CreateSphere(1, 3, 1, &mesh, &error));
    EXPECT_FALSE(CreateTorus(1, 1, 2, 3, &mesh, &error));
    EXPECT_FALSE(CreateSphere(1, 1000, 1000, &mesh, &error));
    EXPECT_EQ(error, "too many vertices for 16-bit indices");
}

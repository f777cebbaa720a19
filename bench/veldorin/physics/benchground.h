#ifndef BENCH_VELDORIN_PHYSICS_BENCHGROUND_H
#define BENCH_VELDORIN_PHYSICS_BENCHGROUND_H
//------------------------------------------------------------------------------
//  What the triangle-mesh benchmarks share: a gently rolling ground of
//  10,000 triangles, written as a binary mesh file for the framework and
//  kept in memory for the plain ODE programs; a material table of two
//  materials without friction or bounce and the plain programs' contacts
//  of the same surface; a stop-watch; a scene stepping both sides.
//------------------------------------------------------------------------------
#include <ode/ode.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace benchground
{
/// quads of the ground: 50 x 100, two triangles each
const int GridX = 50;
const int GridZ = 100;

/// one unit per quad, centred on the origin
inline float GroundHeight(float x, float z)
{
    return 0.5f * std::sin(0.3f * x) * std::cos(0.2f * z);
}

struct Ground
{
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
};

inline Ground MakeGround()
{
    Ground g;
    for (int z = 0; z <= GridZ; z++)
    {
        for (int x = 0; x <= GridX; x++)
        {
            const float fx = float(x - GridX / 2);
            const float fz = float(z - GridZ / 2);
            g.vertices.insert(g.vertices.end(), {fx, GroundHeight(fx, fz), fz});
        }
    }
    for (int z = 0; z < GridZ; z++)
    {
        for (int x = 0; x < GridX; x++)
        {
            const int v0 = z * (GridX + 1) + x;
            const int v1 = v0 + 1;
            const int v2 = v0 + GridX + 1;
            const int v3 = v2 + 1;
            // counter-clockwise seen from above: the faces look up
            g.indices.insert(g.indices.end(), {uint16_t(v0), uint16_t(v2), uint16_t(v1), uint16_t(v1),
                                               uint16_t(v2), uint16_t(v3)});
        }
    }
    return g;
}

/// the ground as a binary mesh file
inline void WriteGround(const Ground& g, const std::string& path)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
    {
        return;
    }
    const int numVertices = int(g.vertices.size() / 3);
    const int numTriangles = int(g.indices.size() / 3);
    const int header[] = {1, numVertices, 3, numTriangles, 0, 1};
    const int group[] = {0, numVertices, 0, numTriangles, 0, 0};
    fwrite("2XVO", 1, 4, f);
    fwrite(header, sizeof(header), 1, f);
    fwrite(group, sizeof(group), 1, f);
    fwrite(g.vertices.data(), sizeof(float), g.vertices.size(), f);
    fwrite(g.indices.data(), sizeof(uint16_t), g.indices.size(), f);
    fclose(f);
}

/// a material table of Metal and Wood, density 1, no friction or bounce
inline void WriteMaterialTable(const std::string& path)
{
    const char* pair = "<Row><Cell><Data>pair</Data></Cell><Cell><Data>Metal</Data></Cell><Cell><Data>Wood</Data>"
                       "</Cell></Row><Row><Cell><Data>note</Data></Cell></Row>"
                       "<Row><Cell><Data>Metal</Data></Cell><Cell><Data>0</Data></Cell><Cell><Data>0</Data></Cell>"
                       "</Row><Row><Cell><Data>Wood</Data></Cell><Cell><Data>0</Data></Cell><Cell><Data>0</Data>"
                       "</Cell></Row>";
    FILE* f = fopen(path.c_str(), "w");
    if (f)
    {
        fprintf(f,
                "<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
                "<Worksheet ss:Name=\"materials\"><Table><Row><Cell><Data>Name</Data></Cell><Cell><Data>Density"
                "</Data></Cell></Row><Row><Cell><Data>note</Data></Cell></Row><Row><Cell><Data>Metal</Data></Cell>"
                "<Cell><Data>1</Data></Cell></Row><Row><Cell><Data>Wood</Data></Cell><Cell><Data>1</Data></Cell>"
                "</Row></Table></Worksheet>"
                "<Worksheet ss:Name=\"friction\"><Table>%s</Table></Worksheet>"
                "<Worksheet ss:Name=\"bouncyness\"><Table>%s</Table></Worksheet></Workbook>\n",
                pair, pair);
        fclose(f);
    }
}

/// seconds that n calls of f take
inline double Seconds(const std::function<void()>& f, int n)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; i++)
    {
        f();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
/// where a plain ODE program's contacts go
struct ContactTarget
{
    dWorldID world;
    dJointGroupID group;
};

/// the plain programs' near callback (data: a ContactTarget): the surface of
/// the material table, no friction or bounce
inline void NearCallback(void* data, dGeomID o1, dGeomID o2)
{
    if (dGeomIsSpace(o1) || dGeomIsSpace(o2))
    {
        dSpaceCollide2(o1, o2, data, &NearCallback);
        return;
    }
    dBodyID b1 = dGeomGetBody(o1);
    dBodyID b2 = dGeomGetBody(o2);
    if (!b1 && !b2)
    {
        return;
    }
    const ContactTarget* target = static_cast<const ContactTarget*>(data);
    dContact contacts[16];
    for (dContact& c : contacts)
    {
        c.surface.mode = dContactBounce | dContactSoftCFM;
        c.surface.mu = 0.0;
        c.surface.mu2 = 0.0;
        c.surface.bounce = 0.0;
        c.surface.bounce_vel = 1.0;
        c.surface.soft_cfm = 0.0001;
    }
    const int n = dCollide(o1, o2, 16, &contacts[0].geom, sizeof(dContact));
    for (int i = 0; i < n; i++)
    {
        dJointID joint = dJointCreateContact(target->world, target->group, &contacts[i]);
        dJointAttach(joint, b1, b2);
    }
}

/// The framework's world and the plain program's side by side, each put
/// back to its start every `stepsPerReset` steps with the puts back folded in.
template <class Env, class Raw, int stepsPerReset>
struct AlternatingScene
{
    AlternatingScene()
    {
        env.Reset();
        raw.Reset();
    }
    void FrameworkStep()
    {
        if (++this->envSteps % stepsPerReset == 0)
        {
            env.Reset();
        }
        env.Step();
    }
    void RawStep()
    {
        if (++this->rawSteps % stepsPerReset == 0)
        {
            raw.Reset();
        }
        raw.Step();
    }
    Env env;
    Raw raw;
    int envSteps = 0;
    int rawSteps = 0;
};
}
#endif

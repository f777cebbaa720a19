/*
 * Builds a framework level (ProjectSide) and a plain ODE world (RawSide) from one Description, so
 * the two can be stepped and timed against each other. Both get the same static boxes and spheres,
 * sphere bodies, characters and optional rolling ground. ProjectSide writes the ground mesh and
 * material table into a temporary folder and loads them through the file server's assigns, while
 * RawSide builds the same triangles straight from MakeGround. Scene owns both sides, resets each
 * once at construction and again on every StepsPerReset-th step of that side's own counter.
 * ReportRatio warms up both step functions, then alternates timed rounds and reports the
 * framework's total time over the plain one.
 */
#ifndef BENCH_SUPPORT_PHYSICSSCENE_H
#define BENCH_SUPPORT_PHYSICSSCENE_H
//------------------------------------------------------------------------------
//  One description of a physics scene builds both sides of a physics
//  benchmark: the framework's level (kernel, message and physics servers,
//  static shapes, sphere bodies, character entities, a ground mesh read from
//  its file) and a plain ODE program with the level's world settings,
//  spaces, contact surfaces and step over the same triangles. Both sides are
//  put back to their start every StepsPerReset steps; ReportRatio sets
//  "xRawOde" (framework time / plain ODE time, in alternating rounds).
//  A benchmark may make the sphere bodies entities of its own kind that
//  drive themselves, with the plain program driving its bodies alike.
//
//  The ground: a gently rolling mesh of 10,000 triangles. The material
//  table: Metal and Wood, density 1, no friction or bounce.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include "file/nfileserver2.h"
#include "foundation/ptr.h"
#include "kernel/nkernelserver.h"
#include "message/server.h"
#include "package/ostrel2package.h"
#include "physics/boxshape.h"
#include "physics/charentity.h"
#include "physics/composite.h"
#include "physics/entity.h"
#include "physics/level.h"
#include "physics/meshshape.h"
#include "physics/rigidbody.h"
#include "physics/server.h"
#include "physics/sphereshape.h"

#include <ode/ode.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace physicsscene
{
/// quads of the ground: 50 x 100, two triangles each
const int GridX = 50;
// 50 x 100 quads give 51 x 101 = 5151 vertices and 10,000 triangles. The largest vertex index,
// 5150, fits in uint16_t.
const int GridZ = 100;

/// one unit per quad, centred on the origin
inline float GroundHeight(float x, float z)
{
    // Heights stay within -0.5 to 0.5, and the origin lies at height 0.
    return 0.5f * std::sin(0.3f * x) * std::cos(0.2f * z);
}

// Vertices are flat x, y, z triples, and indices are triples of vertex numbers, one triple per
// triangle.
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
            // x runs from -25 to 25 and z from -50 to 50, so the grid is centred on the origin.
            const float fx = float(x - GridX / 2);
            const float fz = float(z - GridZ / 2);
            g.vertices.insert(g.vertices.end(), {fx, GroundHeight(fx, fz), fz});
        }
    }
    for (int z = 0; z < GridZ; z++)
    {
        for (int x = 0; x < GridX; x++)
        {
            // Rows are GridX + 1 = 51 vertices apart. For example, x = 0, z = 1 gives v0 = 51, v1
            // = 52, v2 = 102 and v3 = 103.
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
    // Writes nothing if the file cannot be opened.
    if (!f)
    {
        return;
    }
    const int numVertices = int(g.vertices.size() / 3);
    const int numTriangles = int(g.indices.size() / 3);
    // The four-byte tag comes first, then these two int arrays, then every vertex float, then
    // every index, all in the host's int size and byte order.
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
    // One row set fills both the friction and the bouncyness sheets through the two %s, so both
    // sheets name the same Metal and Wood pair with zero values.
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

/// where a plain ODE program's contacts go
struct ContactTarget
{
    // Contact joints are made in this world and collected in this group, which RawSide::Step
    // empties after each step.
    dWorldID world;
    dJointGroupID group;
};

/// the plain programs' near callback (data: a ContactTarget): the surface of
/// the material table, no friction or bounce
inline void NearCallback(void* data, dGeomID o1, dGeomID o2)
{
    // When either geom is a space, such as the dynamic space against the static one, it recurses
    // with the same callback, so only geom pairs reach dCollide.
    if (dGeomIsSpace(o1) || dGeomIsSpace(o2))
    {
        dSpaceCollide2(o1, o2, data, &NearCallback);
        return;
    }
    dBodyID b1 = dGeomGetBody(o1);
    dBodyID b2 = dGeomGetBody(o2);
    // Two geoms without bodies are both static and get no contact.
    if (!b1 && !b2)
    {
        return;
    }
    const ContactTarget* target = static_cast<const ContactTarget*>(data);
    dContact contacts[16];
    for (dContact& c : contacts)
    {
        // The surface is filled on all 16 contacts before colliding, because dCollide fills only
        // each contact's geom part.
        c.surface.mode = dContactBounce | dContactSoftCFM;
        c.surface.mu = 0.0;
        c.surface.mu2 = 0.0;
        c.surface.bounce = 0.0;
        c.surface.bounce_vel = 1.0;
        c.surface.soft_cfm = 0.0001;
    }
    // Passing &contacts[0].geom with a stride of sizeof(dContact) makes dCollide write each
    // contact's geom member in place, at most 16 per pair.
    const int n = dCollide(o1, o2, 16, &contacts[0].geom, sizeof(dContact));
    for (int i = 0; i < n; i++)
    {
        dJointID joint = dJointCreateContact(target->world, target->group, &contacts[i]);
        // A null body among b1 and b2 ties the contact to the static world.
        dJointAttach(joint, b1, b2);
    }
}

// 100 steps of 0.01 s put each side back after one simulated second. With 10 ratio rounds, each
// side is timed over 1000 steps.
const int StepsPerReset = 100;
const int RatioRounds = 10;
const double StepSize = 0.01;

/// the character entity's proportions
namespace character
{
const float Radius = 0.3f;
const float Height = 1.75f;
const float Hover = 0.2f;
// 1.75 - 2 x 0.3 - 0.2 = 0.95, the capsule's cylinder length between its two end caps.
const float Length = Height - 2.0f * Radius - Hover;
// The vertical target speed is -GroundGain times the distance to the ground. For example, ground
// 0.1 below the feet gives a target of -5 units per second.
const float GroundGain = 50.0f;
}

//------------------------------------------------------------------------------
//  the description
//------------------------------------------------------------------------------
struct Body
{
    // start and velocity are applied at every Reset unless the body is resting.
    vector3 start;
    vector3 velocity;
    /// made at rest and never put back
    bool resting = false;
};

struct Character
{
    // feet is the starting foot position; walk is the desired velocity, set once on the framework
    // entity and used every step by the plain drive.
    vector3 feet;
    vector3 walk;
};

struct Description
{
    /// the rolling ground mesh under everything
    bool ground = false;
    /// of the sphere bodies and the static spheres
    float radius = 0.4f;
    /// downward force per unit of mass on every moving body, each step
    double pull = 0.0;
    /// static boxes: position, size
    std::vector<std::pair<vector3, vector3>> boxes;
    // Positions of static spheres; they use the same radius as the bodies.
    std::vector<vector3> spheres;
    std::vector<Body> bodies;
    std::vector<Character> characters;
    /// the framework entity of each sphere body; a plain Physics::Entity
    /// when not set
    std::function<Ptr<Physics::Entity>()> bodyEntity;
    /// what the plain program does to each moving sphere body before a
    /// step, as the body entity does to its own: (world, body)
    std::function<void(dWorldID, dBodyID)> rawDrive;
};

/// a plain drive for Description::rawDrive: the force that brings a body to
/// the velocity its data points at (a vector3) within one step, waking it
inline void ServoToTarget(dWorldID world, dBodyID body)
{
    // The body's user data must point to a vector3 that outlives the scene; the target is read
    // anew on each call.
    const vector3& target = *static_cast<const vector3*>(dBodyGetData(body));
    if (!dBodyIsEnabled(body))
    {
        dBodyEnable(body);
    }
    const dReal* v = dBodyGetLinearVel(body);
    dMass mass;
    dBodyGetMass(body, &mass);
    dVector3 force;
    // The impulse m(target - v) is spread over one step. For example, mass 2, a target x of 1 and
    // v of 0 give an impulse of 2, which becomes a force of 200 over 0.01 s.
    dWorldImpulseToForce(world, StepSize, mass.mass * (target.x - v[0]), mass.mass * (target.y - v[1]),
                         mass.mass * (target.z - v[2]), force);
    dBodyAddForce(body, force[0], force[1], force[2]);
}

// A transform made from a default matrix44 with only its translation set.
inline matrix44 At(const vector3& pos)
{
    matrix44 m;
    m.SetTranslation(pos);
    return m;
}

//------------------------------------------------------------------------------
//  the framework's side
//------------------------------------------------------------------------------
class ProjectSide
{
public:
    // The files are written before the kernel server and the assigns exist, so the mesh shape can
    // read meshes:ground.ovx2 when it is created below.
    explicit ProjectSide(const Description& d) : description(d)
    {
        char dir[] = "/tmp/physicsbenchXXXXXX";
        this->dir = mkdtemp(dir) ? dir : "/tmp";
        mkdir((this->dir + "/tables").c_str(), 0700);
        WriteMaterialTable(this->dir + "/tables/materials.xml");
        if (d.ground)
        {
            WriteGround(MakeGround(), this->dir + "/ground.ovx2");
        }
        this->ks = new nKernelServer;
        this->ks->AddPackage(Ostrel2Package);
        // Both "data" and "meshes" point at the temporary folder, where tables/materials.xml and
        // ground.ovx2 were just written.
        nFileServer2::Instance()->SetAssign("data", this->dir.c_str());
        nFileServer2::Instance()->SetAssign("meshes", this->dir.c_str());
        this->msgServer = Message::Server::Create();
        this->msgServer->Open();
        this->server = Physics::Server::Create();
        this->server->Open();
        this->level = Physics::Level::Create();
        this->server->SetLevel(this->level);
        if (d.ground)
        {
            this->ground = this->server->CreateMeshShape(matrix44(), 0, "meshes:ground.ovx2");
            this->level->AttachShape(this->ground);
        }
        for (const auto& box : d.boxes)
        {
            this->level->AttachShape(this->server->CreateBoxShape(At(box.first), 0, box.second));
        }
        for (const vector3& pos : d.spheres)
        {
            this->level->AttachShape(this->server->CreateSphereShape(At(pos), 0, d.radius));
        }
        for (const Body& b : d.bodies)
        {
            this->AddSphereBody(b.start);
        }
        for (const Character& c : d.characters)
        {
            Ptr<Physics::CharEntity> entity = Physics::CharEntity::Create();
            entity->SetTransform(At(c.feet));
            entity->SetDesiredVelocity(c.walk);
            this->level->AttachEntity(entity);
            this->characters.push_back(entity);
        }
    }
    ~ProjectSide()
    {
        // Every held entity, body and shape is dropped before the physics server closes. The
        // kernel server is deleted after both servers, and the files are removed last.
        this->characters.clear();
        this->entities.clear();
        this->bodies.clear();
        this->ground = nullptr;
        this->server->Close();
        this->level = nullptr;
        this->server = nullptr;
        this->msgServer->Close();
        this->msgServer = nullptr;
        delete this->ks;
        remove((this->dir + "/tables/materials.xml").c_str());
        remove((this->dir + "/tables").c_str());
        remove((this->dir + "/ground.ovx2").c_str());
        remove(this->dir.c_str());
    }

    /// moving bodies and characters back to their start
    void Reset()
    {
        // this->bodies runs parallel to description.bodies, because AddSphereBody appends one body
        // per description entry in order. Resting bodies are left where they lie.
        for (size_t i = 0; i < this->bodies.size(); i++)
        {
            const Body& b = this->description.bodies[i];
            if (b.resting)
            {
                continue;
            }
            Physics::RigidBody* body = this->bodies[i];
            body->SetTransform(At(b.start));
            body->SetEnabled(true);
            body->SetLinearVelocity(b.velocity);
            body->SetAngularVelocity(vector3());
        }
        for (size_t i = 0; i < this->characters.size(); i++)
        {
            this->characters[i]->SetTransform(At(this->description.characters[i].feet));
            // Only the position and the base body's velocity are put back; the desired velocity
            // set at construction stays.
            this->characters[i]->GetBaseBody()->SetLinearVelocity(vector3());
        }
    }

    /// one frame of exactly one step
    void Step()
    {
        // The pull is added straight to the ODE body before the trigger, only on enabled bodies,
        // so sleeping bodies stay asleep. The force is pull times mass.
        if (this->description.pull != 0.0)
        {
            for (Physics::RigidBody* body : this->bodies)
            {
                if (body->IsEnabled())
                {
                    dBodyAddForce(body->GetOdeBodyId(), 0.0, -this->description.pull * body->GetMass().mass, 0.0);
                }
            }
        }
        // The server's clock advances by exactly StepSize per call and keeps running across
        // resets.
        this->time += StepSize;
        this->server->SetTime(this->time);
        this->server->Trigger();
    }

    Ptr<Physics::Server> server;
    Ptr<Physics::Level> level;
    Ptr<Physics::MeshShape> ground;
    // entities and bodies hold one element per description body, in the same order.
    std::vector<Ptr<Physics::Entity>> entities;
    std::vector<Physics::RigidBody*> bodies;
    std::vector<Ptr<Physics::CharEntity>> characters;

private:
    void AddSphereBody(const vector3& pos)
    {
        Ptr<Physics::RigidBody> body = this->server->CreateRigidBody();
        body->BeginShapes(1);
        body->AddShape(this->server->CreateSphereShape(matrix44(), 0, this->description.radius));
        body->EndShapes();
        Ptr<Physics::Composite> composite = this->server->CreateComposite();
        composite->BeginBodies(1);
        composite->AddBody(body);
        composite->EndBodies();
        // The description's factory lets a benchmark supply its own self-driving entity kind.
        Ptr<Physics::Entity> entity = this->description.bodyEntity ? this->description.bodyEntity()
                                                                   : Ptr<Physics::Entity>(Physics::Entity::Create());
        entity->SetComposite(composite);
        // a new entity starts at rest
        entity->SetTransform(At(pos));
        this->level->AttachEntity(entity);
        this->entities.push_back(entity);
        this->bodies.push_back(body);
    }

    Description description;
    std::string dir;
    nKernelServer* ks;
    Ptr<Message::Server> msgServer;
    double time = 0.0;
};

//------------------------------------------------------------------------------
//  the plain ODE side: capsule characters held upright by angular motors,
//  a ray down from each one's hips against the whole scene, and the force
//  that brings each to its target velocity in one step
//------------------------------------------------------------------------------
class RawSide
{
public:
    explicit RawSide(const Description& d) : description(d)
    {
        this->world = dWorldCreate();
        // Zero gravity means bodies fall only through the description's pull. The 20 quick-step
        // iterations and the values below give the plain world the level's settings.
        dWorldSetQuickStepNumIterations(this->world, 20);
        // The common space holds a dynamic and a static subspace, so static geoms are never tested
        // against one another.
        this->common = dSimpleSpaceCreate(nullptr);
        this->dynamicSpace = dSimpleSpaceCreate(this->common);
        this->staticSpace = dSimpleSpaceCreate(this->common);
        dWorldSetGravity(this->world, 0, 0, 0);
        dWorldSetContactSurfaceLayer(this->world, 0.001);
        dWorldSetContactMaxCorrectingVel(this->world, 100.0);
        dWorldSetERP(this->world, 0.2);
        dWorldSetCFM(this->world, 0.001);
        // A body is disabled after 5 steps below the linear and angular thresholds. Step's pull,
        // ServoToTarget and Drive therefore check or re-enable bodies.
        dWorldSetAutoDisableFlag(this->world, 1);
        dWorldSetAutoDisableSteps(this->world, 5);
        dWorldSetAutoDisableLinearThreshold(this->world, 0.05);
        dWorldSetAutoDisableAngularThreshold(this->world, 0.1);
        this->contactGroup = dJointGroupCreate(0);
        // The general ray is re-aimed by each ClosestHit call. The foot ray is 4 x 0.3 = 1.2 long.
        this->ray = dCreateRay(nullptr, 1.0);
        this->footRay = dCreateRay(nullptr, 4.0 * character::Radius);
        // The reserve keeps ClosestHit from growing hits for up to 256 contacts.
        this->hits.reserve(256);
        if (d.ground)
        {
            this->AddGround();
        }
        for (const auto& box : d.boxes)
        {
            dGeomID geom = dCreateBox(this->staticSpace, box.second.x, box.second.y, box.second.z);
            dGeomSetPosition(geom, box.first.x, box.first.y, box.first.z);
        }
        for (const vector3& pos : d.spheres)
        {
            dGeomID geom = dCreateSphere(this->staticSpace, d.radius);
            dGeomSetPosition(geom, pos.x, pos.y, pos.z);
        }
        for (const Body& b : d.bodies)
        {
            this->AddSphereBody(b);
        }
        for (size_t i = 0; i < d.characters.size(); i++)
        {
            this->AddCharacter();
        }
    }
    ~RawSide()
    {
        // The rays are in no space and are destroyed directly. The contact group goes before the
        // world.
        dGeomDestroy(this->ray);
        dGeomDestroy(this->footRay);
        dJointGroupDestroy(this->contactGroup);
        // the spaces destroy their geoms, the world its bodies and motors
        dSpaceDestroy(this->common);
        dWorldDestroy(this->world);
        // The trimesh data is freed only after the space has destroyed the mesh geom that uses it.
        if (this->meshData)
        {
            dGeomTriMeshDataDestroy(this->meshData);
        }
    }

    void Reset()
    {
        dMatrix3 identity;
        dRSetIdentity(identity);
        for (size_t i = 0; i < this->bodies.size(); i++)
        {
            const Body& b = this->description.bodies[i];
            if (b.resting)
            {
                continue;
            }
            dBodySetPosition(this->bodies[i], b.start.x, b.start.y, b.start.z);
            dBodySetRotation(this->bodies[i], identity);
            dBodyEnable(this->bodies[i]);
            dBodySetLinearVel(this->bodies[i], b.velocity.x, b.velocity.y, b.velocity.z);
            dBodySetAngularVel(this->bodies[i], 0, 0, 0);
        }
        for (size_t i = 0; i < this->characterBodies.size(); i++)
        {
            const vector3& p = this->description.characters[i].feet;
            dBodyID body = this->characterBodies[i];
            // The body's origin sits Radius + Hover above the feet; for example, feet at y 0 put
            // it at 0.5.
            dBodySetPosition(body, p.x, p.y + character::Radius + character::Hover, p.z);
            dBodySetRotation(body, identity);
            dBodySetLinearVel(body, 0, 0, 0);
            dBodySetAngularVel(body, 0, 0, 0);
        }
    }

    void Step()
    {
        // The order is: pull, body drive, character drive, collision, one quick step, then
        // emptying the contacts, so each step's contact joints last for that step only.
        if (this->description.pull != 0.0)
        {
            for (dBodyID body : this->bodies)
            {
                if (dBodyIsEnabled(body))
                {
                    dMass mass;
                    dBodyGetMass(body, &mass);
                    dBodyAddForce(body, 0.0, -this->description.pull * mass.mass, 0.0);
                }
            }
        }
        if (this->description.rawDrive)
        {
            for (size_t i = 0; i < this->bodies.size(); i++)
            {
                if (!this->description.bodies[i].resting)
                {
                    this->description.rawDrive(this->world, this->bodies[i]);
                }
            }
        }
        for (size_t i = 0; i < this->characterBodies.size(); i++)
        {
            this->Drive(i);
        }
        ContactTarget target{this->world, this->contactGroup};
        // Dynamic geoms are collided against static ones, then against each other; the static
        // space is never collided with itself.
        dSpaceCollide2(reinterpret_cast<dGeomID>(this->dynamicSpace), reinterpret_cast<dGeomID>(this->staticSpace),
                       &target, &NearCallback);
        dSpaceCollide(this->dynamicSpace, &target, &NearCallback);
        dWorldQuickStep(this->world, StepSize);
        dJointGroupEmpty(this->contactGroup);
    }

    /// steps until the simulated time reaches the time, as a level does
    /// for a frame
    void StepTo(double time)
    {
        // The tolerance absorbs rounding in the summed steps. For example, from 0 to a time of
        // 0.025 it steps at 0, 0.01 and 0.02, ending at 0.03.
        while (time - this->simulatedTime > 0.0001)
        {
            this->Step();
            this->simulatedTime += StepSize;
        }
    }

    /// the sphere bodies, in the description's order
    const std::vector<dBodyID>& GetBodies() const { return this->bodies; }
    dWorldID GetWorld() const { return this->world; }

    /// the nearest hit of the segment, or a negative distance
    float ClosestHit(const vector3& start, const vector3& vec)
    {
        // The direction is normalised and the length set, so a hit's depth is its distance from
        // start along the segment. All hits are gathered, and the smallest is returned, or -1 when
        // there are none.
        const float length = vec.Len();
        dGeomRaySet(this->ray, start.x, start.y, start.z, vec.x / length, vec.y / length, vec.z / length);
        dGeomRaySetLength(this->ray, length);
        this->hits.clear();
        dSpaceCollide2(reinterpret_cast<dGeomID>(this->common), this->ray, this, &HitsCallback);
        float best = -1.0f;
        for (float depth : this->hits)
        {
            best = ((best < 0.0f) || (depth < best)) ? depth : best;
        }
        return best;
    }

private:
    double simulatedTime = 0.0;
    void AddGround()
    {
        // The ground is kept as a member and its indices are copied into dTriIndex, because ODE
        // builds the trimesh over these arrays without copying them.
        this->groundData = MakeGround();
        for (uint16_t i : this->groundData.indices)
        {
            this->indices.push_back(i);
        }
        this->meshData = dGeomTriMeshDataCreate();
        dGeomTriMeshDataBuildSingle(this->meshData, this->groundData.vertices.data(), 3 * sizeof(float),
                                    int(this->groundData.vertices.size() / 3), this->indices.data(),
                                    int(this->indices.size()), 3 * sizeof(dTriIndex));
        dGeomID mesh = dCreateTriMesh(this->staticSpace, this->meshData, nullptr, nullptr, nullptr);
        // The mesh is in category 1 and collides with every category but 1.
        dGeomSetCategoryBits(mesh, 1);
        dGeomSetCollideBits(mesh, ~1u);
    }

    void AddSphereBody(const Body& b)
    {
        dBodyID body = dBodyCreate(this->world);
        dMass mass;
        dMassSetSphere(&mass, 1.0, this->description.radius);
        dBodySetMass(body, &mass);
        dBodySetPosition(body, b.start.x, b.start.y, b.start.z);
        dGeomID geom = dCreateSphere(this->dynamicSpace, this->description.radius);
        if (this->description.ground)
        {
            // the mesh collides with everything but its own category
            dGeomSetCategoryBits(geom, 2);
        }
        dGeomSetBody(geom, body);
        if (b.resting)
        {
            dBodyDisable(body);
        }
        this->bodies.push_back(body);
    }

    void AddCharacter()
    {
        using namespace character;
        dMatrix3 upright;
        // Turning -90 degrees about x brings ODE's z-aligned capsule upright along y; the mass
        // below uses direction 3 (z) and is turned the same way.
        dRFromAxisAndAngle(upright, 1.0, 0.0, 0.0, -M_PI / 2);
        dBodyID body = dBodyCreate(this->world);
        dMass mass;
        dMassSetCapsule(&mass, 1.0, 3, Radius, Length);
        dMassRotate(&mass, upright);
        dBodySetMass(body, &mass);
        dGeomID capsule = dCreateCapsule(this->dynamicSpace, Radius, Length);
        dGeomSetCategoryBits(capsule, 2);
        dGeomSetBody(capsule, body);
        dGeomSetOffsetRotation(capsule, upright);
        // Shifting the capsule up by Length / 2 puts its lower cap's centre at the body origin.
        // Its bottom then lies Hover above the feet: 0.5 - 0.3 = 0.2 for feet at 0.
        dGeomSetOffsetPosition(capsule, 0.0, Length / 2, 0.0);
        // A motor on x and z at speed 0 with a large maximum force keeps the capsule from tipping,
        // while turning about y stays free.
        dJointID motor = dJointCreateAMotor(this->world, nullptr);
        dJointSetAMotorMode(motor, dAMotorUser);
        dJointSetAMotorNumAxes(motor, 2);
        dJointSetAMotorParam(motor, dParamVel, 0.0);
        dJointSetAMotorParam(motor, dParamFMax, 100000.0);
        dJointSetAMotorParam(motor, dParamVel2, 0.0);
        dJointSetAMotorParam(motor, dParamFMax2, 100000.0);
        dJointAttach(motor, body, nullptr);
        dJointSetAMotorAxis(motor, 0, 0, 1.0, 0.0, 0.0);
        dJointSetAMotorAxis(motor, 1, 0, 0.0, 0.0, 1.0);
        this->characterBodies.push_back(body);
        this->capsules.push_back(capsule);
    }

    /// ray from the hips down past the feet; force to the target velocity
    void Drive(size_t i)
    {
        using namespace character;
        dBodyID body = this->characterBodies[i];
        if (!dBodyIsEnabled(body))
        {
            dBodyEnable(body);
        }
        const dReal* pos = dBodyGetPosition(body);
        // The ray starts 2 x Radius above the feet level, which is pos.y - 0.5, and reaches 1.2
        // down. distance is then how far the ground lies below the feet, negative when they sink.
        // With no hit, closest stays 1.2 and distance is 0.6.
        const double startY = pos[1] - (Radius + Hover) + 2.0 * Radius;
        dGeomRaySet(this->footRay, pos[0], startY, pos[2], 0.0, -1.0, 0.0);
        // The character's own capsule is skipped in FootCallback, and closest starts at the ray's
        // full length.
        this->self = this->capsules[i];
        this->closest = 4.0 * Radius;
        dSpaceCollide2(reinterpret_cast<dGeomID>(this->common), this->footRay, this, &FootCallback);
        const double distance = this->closest - 2.0 * Radius;

        const vector3& walk = this->description.characters[i].walk;
        const dReal* v = dBodyGetLinearVel(body);
        dMass mass;
        dBodyGetMass(body, &mass);
        dVector3 force;
        dWorldImpulseToForce(this->world, StepSize, mass.mass * (walk.x - v[0]),
                             mass.mass * (-GroundGain * distance - v[1]), mass.mass * (walk.z - v[2]), force);
        dBodyAddForce(body, force[0], force[1], force[2]);
    }

    static void HitsCallback(void* data, dGeomID o1, dGeomID o2)
    {
        if (dGeomIsSpace(o1) || dGeomIsSpace(o2))
        {
            dSpaceCollide2(o1, o2, data, &HitsCallback);
            return;
        }
        RawSide* self = static_cast<RawSide*>(data);
        dContactGeom contacts[16];
        // Every contact depth of the ray against a geom is kept; ClosestHit picks the smallest.
        const int n = dCollide(o1, o2, 16, contacts, sizeof(dContactGeom));
        for (int i = 0; i < n; i++)
        {
            self->hits.push_back(float(contacts[i].depth));
        }
    }

    static void FootCallback(void* data, dGeomID o1, dGeomID o2)
    {
        if (dGeomIsSpace(o1) || dGeomIsSpace(o2))
        {
            dSpaceCollide2(o1, o2, data, &FootCallback);
            return;
        }
        RawSide* w = static_cast<RawSide*>(data);
        // Whichever geom is not the foot ray is the one being tested.
        dGeomID hit = (o1 == w->footRay) ? o2 : o1;
        if (hit == w->self)
        {
            return;
        }
        dContactGeom contacts[16];
        const int n = dCollide(hit, w->footRay, 16, contacts, sizeof(dContactGeom));
        for (int k = 0; k < n; k++)
        {
            if (contacts[k].depth < w->closest)
            {
                w->closest = contacts[k].depth;
            }
        }
    }

    Description description;
    dWorldID world;
    dSpaceID common;
    dSpaceID dynamicSpace;
    dSpaceID staticSpace;
    dJointGroupID contactGroup;
    dGeomID ray;
    dGeomID footRay;
    std::vector<float> hits;
    Ground groundData;
    std::vector<dTriIndex> indices;
    dTriMeshDataID meshData = nullptr;
    std::vector<dBodyID> bodies;
    std::vector<dBodyID> characterBodies;
    std::vector<dGeomID> capsules;
    /// the foot ray's state: the character's own capsule, the nearest hit
    dGeomID self = nullptr;
    // closest is the nearest foot-ray hit distance found so far in the current Drive call.
    double closest = 0.0;
};

//------------------------------------------------------------------------------
//  both sides, each put back every StepsPerReset steps
//------------------------------------------------------------------------------
class Scene
{
public:
    explicit Scene(const Description& d) : project(d), raw(d)
    {
        // Both sides start from the description's state before the first timed step.
        this->project.Reset();
        this->raw.Reset();
    }

    /// steps with the puts back folded in, for the ratio
    void ProjectStep()
    {
        // The step counters are separate, so each side is reset on its own 100th, 200th, and so on
        // step.
        if (++this->projectSteps % StepsPerReset == 0)
        {
            this->project.Reset();
        }
        this->project.Step();
    }
    void RawStep()
    {
        if (++this->rawSteps % StepsPerReset == 0)
        {
            this->raw.Reset();
        }
        this->raw.Step();
    }

    ProjectSide project;
    RawSide raw;
    int projectSteps = 0;
    int rawSteps = 0;
};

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

/// framework time over plain ODE time for the same number of calls, taken
/// in alternating rounds so a busy machine weighs on both alike: "xRawOde"
inline void ReportRatio(benchmark::State& state, const std::function<void()>& project,
                        const std::function<void()>& raw)
{
    // One untimed call of each warms caches and first-use work before timing.
    project();
    raw();
    double projectTime = 0.0;
    double rawTime = 0.0;
    for (int round = 0; round < RatioRounds; round++)
    {
        // Alternating 100-step runs of each side over 10 rounds means a busy moment weighs on both
        // alike.
        projectTime += Seconds(project, StepsPerReset);
        rawTime += Seconds(raw, StepsPerReset);
    }
    state.counters["xRawOde"] = projectTime / rawTime;
}
}
#endif

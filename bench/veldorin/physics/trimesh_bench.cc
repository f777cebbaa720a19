//------------------------------------------------------------------------------
//  Triangle meshes: one step of 50 spheres falling onto and rolling over a
//  static ground mesh of 10,000 triangles, read from a mesh file through
//  the mesh shape - beside a plain ODE program stepping the same scene over
//  the same triangles, reported as "xRawOde" (framework time / plain ODE
//  time, in alternating rounds).
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include "benchground.h"

#include "file/nfileserver2.h"
#include "foundation/ptr.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
#include "message/server.h"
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
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
const int NumSpheres = 50;
const float Radius = 0.5f;
const int StepsPerReset = 100;
const int RatioRounds = 10;
/// downward pull per unit of mass, so spheres keep touching the ground
const double Pull = 9.81;

using benchground::GridX;
using benchground::GridZ;
using benchground::Ground;
using benchground::MakeGround;
using benchground::Seconds;
using benchground::WriteGround;
using benchground::WriteMaterialTable;

vector3 Start(int i)
{
    return vector3(float(4 * (i % 10) - 18), 1.5f, float(4 * (i / 10) - 40));
}

vector3 Velocity(int i)
{
    return vector3(0.5f * float(i % 3), -1.0f, 2.0f + 0.1f * float(i % 7));
}

/// the framework's level with the ground mesh and the spheres
class Env
{
public:
    Env()
    {
        char dir[] = "/tmp/trimeshbenchXXXXXX";
        this->dir = mkdtemp(dir) ? dir : "/tmp";
        mkdir((this->dir + "/tables").c_str(), 0700);
        WriteMaterialTable(this->dir + "/tables/materials.xml");
        WriteGround(MakeGround(), this->dir + "/ground.ovx2");
        this->ks = new nKernelServer;
        this->ks->AddPackage(Ostrel2Package);
        nFileServer2::Instance()->SetAssign("data", this->dir.c_str());
        nFileServer2::Instance()->SetAssign("meshes", this->dir.c_str());
        this->msgServer = Message::Server::Create();
        this->msgServer->Open();
        this->server = Physics::Server::Create();
        this->server->Open();
        this->level = Physics::Level::Create();
        this->server->SetLevel(this->level);
        this->ground = this->server->CreateMeshShape(matrix44(), 0, "meshes:ground.ovx2");
        this->level->AttachShape(this->ground);
        for (int i = 0; i < NumSpheres; i++)
        {
            this->AddSphere();
        }
    }
    ~Env()
    {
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

    void AddSphere()
    {
        Ptr<Physics::RigidBody> body = this->server->CreateRigidBody();
        body->BeginShapes(1);
        body->AddShape(this->server->CreateSphereShape(matrix44(), 0, Radius));
        body->EndShapes();
        Ptr<Physics::Composite> composite = this->server->CreateComposite();
        composite->BeginBodies(1);
        composite->AddBody(body);
        composite->EndBodies();
        Ptr<Physics::Entity> entity = Physics::Entity::Create();
        entity->SetComposite(composite);
        this->level->AttachEntity(entity);
        this->bodies.push_back(body);
    }

    void Reset()
    {
        for (int i = 0; i < NumSpheres; i++)
        {
            matrix44 m;
            m.SetTranslation(Start(i));
            this->bodies[i]->SetTransform(m);
            this->bodies[i]->SetEnabled(true);
            this->bodies[i]->SetLinearVelocity(Velocity(i));
            this->bodies[i]->SetAngularVelocity(vector3());
        }
    }

    void Step()
    {
        for (Physics::RigidBody* body : this->bodies)
        {
            if (body->IsEnabled())
            {
                dBodyAddForce(body->GetOdeBodyId(), 0.0, -Pull * body->GetMass().mass, 0.0);
            }
        }
        this->time += 0.01;
        this->server->SetTime(this->time);
        this->server->Trigger();
    }

    std::string dir;
    nKernelServer* ks;
    Ptr<Message::Server> msgServer;
    Ptr<Physics::Server> server;
    Ptr<Physics::Level> level;
    Ptr<Physics::MeshShape> ground;
    std::vector<Physics::RigidBody*> bodies;
    double time = 0.0;
};

/// the same scene in plain ODE, with the level's world settings and
/// contact surfaces
class RawWorld
{
public:
    RawWorld() :
        groundData(MakeGround())
    {
        this->world = dWorldCreate();
        dWorldSetQuickStepNumIterations(this->world, 20);
        this->common = dSimpleSpaceCreate(nullptr);
        this->dynamicSpace = dSimpleSpaceCreate(this->common);
        this->staticSpace = dSimpleSpaceCreate(this->common);
        dWorldSetContactSurfaceLayer(this->world, 0.001);
        dWorldSetContactMaxCorrectingVel(this->world, 100.0);
        dWorldSetERP(this->world, 0.2);
        dWorldSetCFM(this->world, 0.001);
        dWorldSetAutoDisableFlag(this->world, 1);
        dWorldSetAutoDisableSteps(this->world, 5);
        dWorldSetAutoDisableLinearThreshold(this->world, 0.05);
        dWorldSetAutoDisableAngularThreshold(this->world, 0.1);
        this->contactGroup = dJointGroupCreate(0);

        for (uint16_t i : this->groundData.indices)
        {
            this->indices.push_back(i);
        }
        this->meshData = dGeomTriMeshDataCreate();
        dGeomTriMeshDataBuildSingle(this->meshData, this->groundData.vertices.data(), 3 * sizeof(float),
                                    int(this->groundData.vertices.size() / 3), this->indices.data(),
                                    int(this->indices.size()), 3 * sizeof(dTriIndex));
        dGeomID mesh = dCreateTriMesh(this->staticSpace, this->meshData, nullptr, nullptr, nullptr);
        dGeomSetCategoryBits(mesh, 1);
        dGeomSetCollideBits(mesh, ~1u);
        for (int i = 0; i < NumSpheres; i++)
        {
            dBodyID body = dBodyCreate(this->world);
            dMass mass;
            dMassSetSphere(&mass, 1.0, Radius);
            dBodySetMass(body, &mass);
            dGeomID geom = dCreateSphere(this->dynamicSpace, Radius);
            dGeomSetCategoryBits(geom, 2);
            dGeomSetBody(geom, body);
            this->bodies.push_back(body);
        }
    }
    ~RawWorld()
    {
        dJointGroupDestroy(this->contactGroup);
        dSpaceDestroy(this->common);
        dWorldDestroy(this->world);
        dGeomTriMeshDataDestroy(this->meshData);
    }

    void Reset()
    {
        dMatrix3 identity;
        dRSetIdentity(identity);
        for (int i = 0; i < NumSpheres; i++)
        {
            const vector3 p = Start(i);
            const vector3 v = Velocity(i);
            dBodySetPosition(this->bodies[i], p.x, p.y, p.z);
            dBodySetRotation(this->bodies[i], identity);
            dBodyEnable(this->bodies[i]);
            dBodySetLinearVel(this->bodies[i], v.x, v.y, v.z);
            dBodySetAngularVel(this->bodies[i], 0, 0, 0);
        }
    }

    void Step()
    {
        for (dBodyID body : this->bodies)
        {
            if (dBodyIsEnabled(body))
            {
                dMass mass;
                dBodyGetMass(body, &mass);
                dBodyAddForce(body, 0.0, -Pull * mass.mass, 0.0);
            }
        }
        benchground::ContactTarget target{this->world, this->contactGroup};
        dSpaceCollide2(reinterpret_cast<dGeomID>(this->dynamicSpace), reinterpret_cast<dGeomID>(this->staticSpace),
                       &target, &benchground::NearCallback);
        dSpaceCollide(this->dynamicSpace, &target, &benchground::NearCallback);
        dWorldQuickStep(this->world, 0.01);
        dJointGroupEmpty(this->contactGroup);
    }

private:
    Ground groundData;
    std::vector<dTriIndex> indices;
    dTriMeshDataID meshData;
    dWorldID world;
    dSpaceID common;
    dSpaceID dynamicSpace;
    dSpaceID staticSpace;
    dJointGroupID contactGroup;
    std::vector<dBodyID> bodies;
};

using Scene = benchground::AlternatingScene<Env, RawWorld, StepsPerReset>;

void BM_StepSpheresOnTriangleMesh(benchmark::State& state)
{
    Scene scene;
    if ((nullptr == scene.env.ground->GetIndexBuffer()) || (3 * 2 * GridX * GridZ != scene.env.ground->GetNumIndices()))
    {
        state.SkipWithError("the ground mesh did not load");
        return;
    }
    for (auto _ : state)
    {
        scene.FrameworkStep();
    }
    state.counters["triangles"] = double(scene.env.ground->GetNumIndices() / 3);
    state.counters["groundContactsPerStep"] = double(scene.env.ground->GetNumCollisions()) / double(scene.envSteps);
    // alternating rounds, so a busy machine weighs on both alike
    double frameworkTime = 0.0;
    double rawTime = 0.0;
    for (int round = 0; round < RatioRounds; round++)
    {
        frameworkTime += Seconds([&] { scene.FrameworkStep(); }, StepsPerReset);
        rawTime += Seconds([&] { scene.RawStep(); }, StepsPerReset);
    }
    state.counters["xRawOde"] = frameworkTime / rawTime;
}
BENCHMARK(BM_StepSpheresOnTriangleMesh)->Unit(benchmark::kMicrosecond);

void BM_StepSpheresOnTriangleMeshRawOde(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
    {
        scene.RawStep();
    }
}
BENCHMARK(BM_StepSpheresOnTriangleMeshRawOde)->Unit(benchmark::kMicrosecond);
}

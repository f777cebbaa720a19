//------------------------------------------------------------------------------
//  Character entities: one step of 20 characters walking over a ground mesh
//  of 10,000 triangles (each with its upright capsule body, angular motor,
//  ground ray and velocity force) - beside a plain ODE program doing the
//  same with the same triangles, reported as "xRawOde" (framework time /
//  plain ODE time, in alternating rounds).
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include "benchground.h"

#include "file/nfileserver2.h"
#include "foundation/ptr.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
#include "message/server.h"
#include "physics/charentity.h"
#include "physics/level.h"
#include "physics/meshshape.h"
#include "physics/server.h"

#include <ode/ode.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
const int NumCharacters = 20;
const int StepsPerReset = 100;
const int RatioRounds = 10;
const double StepSize = 0.01;
// the character entity's proportions
const float Radius = 0.3f;
const float Height = 1.75f;
const float Hover = 0.2f;
const float Length = Height - 2.0f * Radius - Hover;
const float GroundGain = 50.0f;

/// feet on the ground, in four rows of five
vector3 Start(int i)
{
    const float x = float(4 * (i % 5) - 10);
    const float z = float(4 * (i / 5) - 40);
    return vector3(x, benchground::GroundHeight(x, z), z);
}

vector3 Walk(int i)
{
    return vector3(0.5f * float(i % 3) - 0.5f, 0.0f, 1.5f + 0.1f * float(i % 4));
}

/// the framework's level with the ground mesh and the characters
class Env
{
public:
    Env()
    {
        char dir[] = "/tmp/charbenchXXXXXX";
        this->dir = mkdtemp(dir) ? dir : "/tmp";
        mkdir((this->dir + "/tables").c_str(), 0700);
        benchground::WriteMaterialTable(this->dir + "/tables/materials.xml");
        benchground::WriteGround(benchground::MakeGround(), this->dir + "/ground.ovx2");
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
        for (int i = 0; i < NumCharacters; i++)
        {
            Ptr<Physics::CharEntity> c = Physics::CharEntity::Create();
            matrix44 m;
            m.SetTranslation(Start(i));
            c->SetTransform(m);
            c->SetDesiredVelocity(Walk(i));
            this->level->AttachEntity(c);
            this->characters.push_back(c);
        }
    }
    ~Env()
    {
        this->characters.clear();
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

    void Reset()
    {
        for (int i = 0; i < NumCharacters; i++)
        {
            matrix44 m;
            m.SetTranslation(Start(i));
            this->characters[i]->SetTransform(m);
            this->characters[i]->GetBaseBody()->SetLinearVelocity(vector3());
        }
    }

    void Step()
    {
        this->time += StepSize;
        this->server->SetTime(this->time);
        this->server->Trigger();
    }

    std::string dir;
    nKernelServer* ks;
    Ptr<Message::Server> msgServer;
    Ptr<Physics::Server> server;
    Ptr<Physics::Level> level;
    Ptr<Physics::MeshShape> ground;
    std::vector<Ptr<Physics::CharEntity>> characters;
    double time = 0.0;
};

/// the same walk in plain ODE: capsule bodies held upright by angular
/// motors, a ray down from each one's hips against the whole scene, and
/// the force that brings each to its target velocity in one step
class RawWorld
{
public:
    RawWorld() :
        groundData(benchground::MakeGround())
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
        this->ray = dCreateRay(nullptr, 4.0 * Radius);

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

        dMatrix3 upright;
        dRFromAxisAndAngle(upright, 1.0, 0.0, 0.0, -M_PI / 2);
        for (int i = 0; i < NumCharacters; i++)
        {
            dBodyID body = dBodyCreate(this->world);
            dMass mass;
            dMassSetCapsule(&mass, 1.0, 3, Radius, Length);
            dMassRotate(&mass, upright);
            dBodySetMass(body, &mass);
            dGeomID capsule = dCreateCapsule(this->dynamicSpace, Radius, Length);
            dGeomSetCategoryBits(capsule, 2);
            dGeomSetBody(capsule, body);
            dGeomSetOffsetRotation(capsule, upright);
            dGeomSetOffsetPosition(capsule, 0.0, Length / 2, 0.0);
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
            this->bodies.push_back(body);
            this->capsules.push_back(capsule);
        }
    }
    ~RawWorld()
    {
        dGeomDestroy(this->ray);
        dJointGroupDestroy(this->contactGroup);
        dSpaceDestroy(this->common);
        dWorldDestroy(this->world);
        dGeomTriMeshDataDestroy(this->meshData);
    }

    void Reset()
    {
        dMatrix3 identity;
        dRSetIdentity(identity);
        for (int i = 0; i < NumCharacters; i++)
        {
            const vector3 p = Start(i);
            dBodySetPosition(this->bodies[i], p.x, p.y + Radius + Hover, p.z);
            dBodySetRotation(this->bodies[i], identity);
            dBodySetLinearVel(this->bodies[i], 0, 0, 0);
            dBodySetAngularVel(this->bodies[i], 0, 0, 0);
        }
    }

    void Step()
    {
        for (int i = 0; i < NumCharacters; i++)
        {
            this->Drive(i);
        }
        benchground::ContactTarget target{this->world, this->contactGroup};
        dSpaceCollide2(reinterpret_cast<dGeomID>(this->dynamicSpace), reinterpret_cast<dGeomID>(this->staticSpace),
                       &target, &benchground::NearCallback);
        dSpaceCollide(this->dynamicSpace, &target, &benchground::NearCallback);
        dWorldQuickStep(this->world, StepSize);
        dJointGroupEmpty(this->contactGroup);
    }

private:
    /// ray from the hips down past the feet; force to the target velocity
    void Drive(int i)
    {
        dBodyID body = this->bodies[i];
        if (!dBodyIsEnabled(body))
        {
            dBodyEnable(body);
        }
        const dReal* pos = dBodyGetPosition(body);
        const double startY = pos[1] - (Radius + Hover) + 2.0 * Radius;
        dGeomRaySet(this->ray, pos[0], startY, pos[2], 0.0, -1.0, 0.0);
        this->self = this->capsules[i];
        this->closest = 4.0 * Radius;
        dSpaceCollide2(reinterpret_cast<dGeomID>(this->common), this->ray, this, &RayCallback);
        const double distance = this->closest - 2.0 * Radius;

        const vector3 walk = Walk(i);
        const dReal* v = dBodyGetLinearVel(body);
        dMass mass;
        dBodyGetMass(body, &mass);
        dVector3 force;
        dWorldImpulseToForce(this->world, StepSize, mass.mass * (walk.x - v[0]),
                             mass.mass * (-GroundGain * distance - v[1]), mass.mass * (walk.z - v[2]), force);
        dBodyAddForce(body, force[0], force[1], force[2]);
    }

    static void RayCallback(void* data, dGeomID o1, dGeomID o2)
    {
        if (dGeomIsSpace(o1) || dGeomIsSpace(o2))
        {
            dSpaceCollide2(o1, o2, data, &RayCallback);
            return;
        }
        RawWorld* w = static_cast<RawWorld*>(data);
        dGeomID hit = (o1 == w->ray) ? o2 : o1;
        if (hit == w->self)
        {
            return;
        }
        dContactGeom contacts[16];
        const int n = dCollide(hit, w->ray, 16, contacts, sizeof(dContactGeom));
        for (int k = 0; k < n; k++)
        {
            if (contacts[k].depth < w->closest)
            {
                w->closest = contacts[k].depth;
            }
        }
    }

    benchground::Ground groundData;
    std::vector<dTriIndex> indices;
    dTriMeshDataID meshData;
    dWorldID world;
    dSpaceID common;
    dSpaceID dynamicSpace;
    dSpaceID staticSpace;
    dJointGroupID contactGroup;
    dGeomID ray;
    std::vector<dBodyID> bodies;
    std::vector<dGeomID> capsules;
    /// the ray callback's state: the character's own capsule, the nearest hit
    dGeomID self = nullptr;
    double closest = 0.0;
};

using Scene = benchground::AlternatingScene<Env, RawWorld, StepsPerReset>;

void BM_StepCharactersOnTriangleMesh(benchmark::State& state)
{
    Scene scene;
    if (nullptr == scene.env.ground->GetIndexBuffer())
    {
        state.SkipWithError("the ground mesh did not load");
        return;
    }
    for (auto _ : state)
    {
        scene.FrameworkStep();
    }
    // every character stands on the ground
    int onGround = 0;
    for (const Ptr<Physics::CharEntity>& c : scene.env.characters)
    {
        onGround += (c->GetGroundMaterial() >= 0) ? 1 : 0;
    }
    state.counters["charactersOnGround"] = double(onGround);
    double frameworkTime = 0.0;
    double rawTime = 0.0;
    for (int round = 0; round < RatioRounds; round++)
    {
        frameworkTime += benchground::Seconds([&] { scene.FrameworkStep(); }, StepsPerReset);
        rawTime += benchground::Seconds([&] { scene.RawStep(); }, StepsPerReset);
    }
    state.counters["xRawOde"] = frameworkTime / rawTime;
}
BENCHMARK(BM_StepCharactersOnTriangleMesh)->Unit(benchmark::kMicrosecond);

void BM_StepCharactersOnTriangleMeshRawOde(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
    {
        scene.RawStep();
    }
}
BENCHMARK(BM_StepCharactersOnTriangleMeshRawOde)->Unit(benchmark::kMicrosecond);
}

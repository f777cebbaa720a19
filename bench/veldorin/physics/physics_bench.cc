//------------------------------------------------------------------------------
//  Physics: one step of a scene with moving bodies among static shapes, one
//  step of resting bodies, and a long ray through many shapes - each beside
//  a plain ODE program building the same scene, reported as the ratio
//  "xRawOde" (framework time / plain ODE time). "allocsPerStep" counts the
//  heap allocations of a step (ours and ODE's): the framework should need
//  none beyond what the plain program needs.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include "benchground.h"

#include "file/nfileserver2.h"
#include "foundation/ptr.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
#include "message/server.h"
#include "physics/boxshape.h"
#include "physics/composite.h"
#include "physics/entity.h"
#include "physics/filterset.h"
#include "physics/level.h"
#include "physics/rigidbody.h"
#include "physics/server.h"
#include "physics/sphereshape.h"

#include <ode/ode.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <vector>

namespace
{
long allocCount = 0;
}

#if !defined(__SANITIZE_ADDRESS__)
// every heap allocation of the program, ODE's included, is counted here
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t num, size_t size);
void* __libc_realloc(void* p, size_t size);

void* malloc(size_t size) noexcept
{
    allocCount++;
    return __libc_malloc(size);
}

void* calloc(size_t num, size_t size) noexcept
{
    allocCount++;
    return __libc_calloc(num, size);
}

void* realloc(void* p, size_t size) noexcept
{
    allocCount++;
    return __libc_realloc(p, size);
}
}
#endif

namespace
{
const int StepsPerReset = 100;
const int RatioRounds = 10;
const float Radius = 0.4f;
/// the first material of the bench table
const int Metal = 0;

matrix44 At(const vector3& pos)
{
    matrix44 m;
    m.SetTranslation(pos);
    return m;
}

/// the shared material table (density 1, no friction or bounce)
/// in a fresh temporary folder
std::string WriteMaterialTable()
{
    char dir[] = "/tmp/physicsbenchXXXXXX";
    if (nullptr == mkdtemp(dir))
    {
        return std::string();
    }
    std::string path = std::string(dir) + "/tables";
    mkdir(path.c_str(), 0700);
    path += "/materials.xml";
    benchground::WriteMaterialTable(path);
    return dir;
}

/// the servers a physics level needs, with one current level; every shape
/// is of density 1 without friction or bounce
class Env
{
public:
    Env()
    {
        this->ks = new nKernelServer;
        this->ks->AddPackage(Ostrel2Package);
        this->dataDir = WriteMaterialTable();
        nFileServer2::Instance()->SetAssign("data", this->dataDir.c_str());
        this->msgServer = Message::Server::Create();
        this->msgServer->Open();
        this->server = Physics::Server::Create();
        this->server->Open();
        this->level = Physics::Level::Create();
        this->server->SetLevel(this->level);
    }
    ~Env()
    {
        this->server->Close();
        this->level = nullptr;
        this->server = nullptr;
        this->msgServer->Close();
        this->msgServer = nullptr;
        delete this->ks;
        remove((this->dataDir + "/tables/materials.xml").c_str());
        remove((this->dataDir + "/tables").c_str());
        remove(this->dataDir.c_str());
    }

    /// an entity of one sphere body
    Physics::Entity* AddSphereBody(const vector3& pos)
    {
        Ptr<Physics::RigidBody> body = this->server->CreateRigidBody();
        body->BeginShapes(1);
        body->AddShape(this->server->CreateSphereShape(matrix44(), Metal, Radius));
        body->EndShapes();
        Ptr<Physics::Composite> composite = this->server->CreateComposite();
        composite->BeginBodies(1);
        composite->AddBody(body);
        composite->EndBodies();
        Ptr<Physics::Entity> entity = Physics::Entity::Create();
        entity->SetComposite(composite);
        entity->SetTransform(At(pos));
        this->level->AttachEntity(entity);
        return entity;
    }

    void AddStaticBox(const vector3& pos, const vector3& size)
    {
        this->level->AttachShape(this->server->CreateBoxShape(At(pos), Metal, size));
    }
    void AddStaticSphere(const vector3& pos)
    {
        this->level->AttachShape(this->server->CreateSphereShape(At(pos), Metal, Radius));
    }

    /// one frame of exactly one step
    void Step()
    {
        this->time += 0.01;
        this->server->SetTime(this->time);
        this->server->Trigger();
    }

    nKernelServer* ks;
    Ptr<Message::Server> msgServer;
    Ptr<Physics::Server> server;
    Ptr<Physics::Level> level;
    std::string dataDir;
    double time = 0.0;
};

/// the same world in plain ODE: world settings, spaces, contact surfaces
/// and step as the level uses them, without the framework around
class RawWorld
{
public:
    RawWorld()
    {
        this->world = dWorldCreate();
        dWorldSetQuickStepNumIterations(this->world, 20);
        this->common = dSimpleSpaceCreate(nullptr);
        this->dynamicSpace = dSimpleSpaceCreate(this->common);
        this->staticSpace = dSimpleSpaceCreate(this->common);
        dWorldSetGravity(this->world, 0, 0, 0);
        dWorldSetContactSurfaceLayer(this->world, 0.001);
        dWorldSetContactMaxCorrectingVel(this->world, 100.0);
        dWorldSetERP(this->world, 0.2);
        dWorldSetCFM(this->world, 0.001);
        dWorldSetAutoDisableFlag(this->world, 1);
        dWorldSetAutoDisableSteps(this->world, 5);
        dWorldSetAutoDisableLinearThreshold(this->world, 0.05);
        dWorldSetAutoDisableAngularThreshold(this->world, 0.1);
        this->contactGroup = dJointGroupCreate(0);
        this->ray = dCreateRay(nullptr, 1.0);
        this->hits.reserve(256);
    }
    ~RawWorld()
    {
        dGeomDestroy(this->ray);
        dJointGroupDestroy(this->contactGroup);
        // the spaces destroy their geoms, the world its bodies
        dSpaceDestroy(this->common);
        dWorldDestroy(this->world);
    }

    dBodyID AddSphereBody(const vector3& pos, dSpaceID space)
    {
        dBodyID body = dBodyCreate(this->world);
        dMass mass;
        dMassSetSphere(&mass, 1.0, Radius);
        dBodySetMass(body, &mass);
        dBodySetPosition(body, pos.x, pos.y, pos.z);
        dGeomID geom = dCreateSphere(space, Radius);
        dGeomSetBody(geom, body);
        return body;
    }
    void AddStaticBox(const vector3& pos, const vector3& size)
    {
        dGeomID geom = dCreateBox(this->staticSpace, size.x, size.y, size.z);
        dGeomSetPosition(geom, pos.x, pos.y, pos.z);
    }
    void AddStaticSphere(const vector3& pos)
    {
        dGeomID geom = dCreateSphere(this->staticSpace, Radius);
        dGeomSetPosition(geom, pos.x, pos.y, pos.z);
    }

    void Step()
    {
        benchground::ContactTarget target{this->world, this->contactGroup};
        dSpaceCollide2(reinterpret_cast<dGeomID>(this->dynamicSpace), reinterpret_cast<dGeomID>(this->staticSpace),
                       &target, &benchground::NearCallback);
        dSpaceCollide(this->dynamicSpace, &target, &benchground::NearCallback);
        dWorldQuickStep(this->world, 0.01);
        dJointGroupEmpty(this->contactGroup);
    }

    /// the nearest hit of the segment, or a negative distance
    float ClosestHit(const vector3& start, const vector3& vec)
    {
        const float length = vec.Len();
        dGeomRaySet(this->ray, start.x, start.y, start.z, vec.x / length, vec.y / length, vec.z / length);
        dGeomRaySetLength(this->ray, length);
        this->hits.clear();
        dSpaceCollide2(reinterpret_cast<dGeomID>(this->common), this->ray, this, &RayCallback);
        float best = -1.0f;
        for (float depth : this->hits)
        {
            best = ((best < 0.0f) || (depth < best)) ? depth : best;
        }
        return best;
    }

    dWorldID world;
    dSpaceID common;
    dSpaceID dynamicSpace;
    dSpaceID staticSpace;

private:
    static void RayCallback(void* data, dGeomID o1, dGeomID o2)
    {
        if (dGeomIsSpace(o1) || dGeomIsSpace(o2))
        {
            dSpaceCollide2(o1, o2, data, &RayCallback);
            return;
        }
        RawWorld* self = static_cast<RawWorld*>(data);
        dContactGeom contacts[16];
        const int n = dCollide(o1, o2, 16, contacts, sizeof(dContactGeom));
        for (int i = 0; i < n; i++)
        {
            self->hits.push_back(float(contacts[i].depth));
        }
    }

    dJointGroupID contactGroup;
    dGeomID ray;
    std::vector<float> hits;
};

/// seconds for n calls
double Seconds(const std::function<void()>& f, int n)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; i++)
    {
        f();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// framework time over plain ODE time for the same number of calls, taken
/// in alternating rounds so a busy machine weighs on both alike
void ReportRatio(benchmark::State& state, const std::function<void()>& framework, const std::function<void()>& raw)
{
    framework();
    raw();
    double frameworkTime = 0.0;
    double rawTime = 0.0;
    for (int round = 0; round < RatioRounds; round++)
    {
        frameworkTime += Seconds(framework, StepsPerReset);
        rawTime += Seconds(raw, StepsPerReset);
    }
    state.counters["xRawOde"] = frameworkTime / rawTime;
}

/// heap allocations per call, after a warm-up call
double AllocsPer(const std::function<void()>& f, int n)
{
    f();
    const long before = allocCount;
    for (int i = 0; i < n; i++)
    {
        f();
    }
    return double(allocCount - before) / n;
}

//------------------------------------------------------------------------------
//  50 spheres flying through a grid of 300 static boxes; every 100 steps
//  they are put back, so every step sees the same kind of traffic
//------------------------------------------------------------------------------
struct MovingScene
{
    static vector3 Start(int i) { return vector3(float(2 * (i % 10) + 1), 0.0f, float(2 * (i / 10) + 1)); }
    static vector3 Velocity(int i) { return vector3(3.0f - 0.1f * float(i % 7), 0.0f, 1.0f + 0.2f * float(i % 5)); }

    MovingScene()
    {
        for (int x = 0; x < 20; x++)
        {
            for (int z = 0; z < 15; z++)
            {
                const vector3 pos(float(2 * x), 0.0f, float(2 * z));
                env.AddStaticBox(pos, vector3(1.0f, 1.0f, 1.0f));
                raw.AddStaticBox(pos, vector3(1.0f, 1.0f, 1.0f));
            }
        }
        for (int i = 0; i < 50; i++)
        {
            entities.push_back(env.AddSphereBody(Start(i)));
            rawBodies.push_back(raw.AddSphereBody(Start(i), raw.dynamicSpace));
        }
        this->Reset();
    }

    void Reset()
    {
        for (int i = 0; i < 50; i++)
        {
            Physics::RigidBody* body = entities[i]->GetComposite()->GetFirstBody();
            body->SetTransform(At(Start(i)));
            body->SetEnabled(true);
            body->SetLinearVelocity(Velocity(i));
            body->SetAngularVelocity(vector3());
            const vector3 v = Velocity(i);
            dBodySetPosition(rawBodies[i], Start(i).x, Start(i).y, Start(i).z);
            dMatrix3 identity;
            dRSetIdentity(identity);
            dBodySetRotation(rawBodies[i], identity);
            dBodyEnable(rawBodies[i]);
            dBodySetLinearVel(rawBodies[i], v.x, v.y, v.z);
            dBodySetAngularVel(rawBodies[i], 0, 0, 0);
        }
        this->steps = 0;
    }
    /// steps with the puts back folded in, for the ratio
    void FrameworkStep()
    {
        if (++this->steps % StepsPerReset == 0)
        {
            this->Reset();
        }
        env.Step();
    }
    void RawStep()
    {
        if (++this->steps % StepsPerReset == 0)
        {
            this->Reset();
        }
        raw.Step();
    }

    Env env;
    RawWorld raw;
    std::vector<Physics::Entity*> entities;
    std::vector<dBodyID> rawBodies;
    int steps = 0;
};

void BM_StepMovingAmongStatic(benchmark::State& state)
{
    MovingScene scene;
    int steps = 0;
    for (auto _ : state)
    {
        if (++steps % StepsPerReset == 0)
        {
            state.PauseTiming();
            scene.Reset();
            state.ResumeTiming();
        }
        scene.env.Step();
    }
    if (1 != scene.env.level->GetNumSteps())
    {
        state.SkipWithError("a frame did not run exactly one step");
    }
    scene.Reset();
    // allocations within the puts back are not the step's
    state.counters["allocsPerStep"] = AllocsPer([&] { scene.env.Step(); }, StepsPerReset - 2);
    scene.Reset();
    state.counters["rawAllocsPerStep"] = AllocsPer([&] { scene.raw.Step(); }, StepsPerReset - 2);
    ReportRatio(state, [&] { scene.FrameworkStep(); }, [&] { scene.RawStep(); });
}
BENCHMARK(BM_StepMovingAmongStatic)->Unit(benchmark::kMicrosecond);

void BM_StepMovingAmongStaticRawOde(benchmark::State& state)
{
    MovingScene scene;
    int steps = 0;
    for (auto _ : state)
    {
        if (++steps % StepsPerReset == 0)
        {
            state.PauseTiming();
            scene.Reset();
            state.ResumeTiming();
        }
        scene.raw.Step();
    }
}
BENCHMARK(BM_StepMovingAmongStaticRawOde)->Unit(benchmark::kMicrosecond);

//------------------------------------------------------------------------------
//  200 bodies at rest, apart from each other
//------------------------------------------------------------------------------
struct RestingScene
{
    RestingScene()
    {
        for (int i = 0; i < 200; i++)
        {
            const vector3 pos(float(2 * (i % 20)), 0.0f, float(2 * (i / 20)));
            // a new entity starts at rest
            env.AddSphereBody(pos);
            dBodyDisable(raw.AddSphereBody(pos, raw.dynamicSpace));
        }
    }
    Env env;
    RawWorld raw;
};

void BM_StepRestingBodies(benchmark::State& state)
{
    RestingScene scene;
    for (auto _ : state)
    {
        scene.env.Step();
    }
    state.counters["allocsPerStep"] = AllocsPer([&] { scene.env.Step(); }, 100);
    state.counters["rawAllocsPerStep"] = AllocsPer([&] { scene.raw.Step(); }, 100);
    ReportRatio(state, [&] { scene.env.Step(); }, [&] { scene.raw.Step(); });
}
BENCHMARK(BM_StepRestingBodies)->Unit(benchmark::kMicrosecond);

void BM_StepRestingBodiesRawOde(benchmark::State& state)
{
    RestingScene scene;
    for (auto _ : state)
    {
        scene.raw.Step();
    }
}
BENCHMARK(BM_StepRestingBodiesRawOde)->Unit(benchmark::kMicrosecond);

//------------------------------------------------------------------------------
//  a ray of 2000 units through a grid of 1000 static spheres; it passes
//  through ten of them. Like a weapon's, it excludes its shooter.
//------------------------------------------------------------------------------
struct RayScene
{
    RayScene()
    {
        shooter.AddEntityId(12345);
        for (int x = 0; x < 10; x++)
        {
            for (int y = 0; y < 10; y++)
            {
                for (int z = 0; z < 10; z++)
                {
                    const vector3 pos(float(200 * x), float(2 * y - 9), float(2 * z - 9));
                    env.AddStaticSphere(pos);
                    raw.AddStaticSphere(pos);
                }
            }
        }
    }
    Env env;
    RawWorld raw;
    Physics::FilterSet shooter;
    const vector3 start = vector3(-10.0f, 1.0f, 1.0f);
    const vector3 vec = vector3(2000.0f, 0.0f, 0.0f);
};

void BM_ClosestContactAlongRay(benchmark::State& state)
{
    RayScene scene;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(scene.env.server->GetClosestContactAlongRay(scene.start, scene.vec, scene.shooter));
    }
    if (10 != scene.env.server->GetContactPoints().Size())
    {
        state.SkipWithError("the ray should pass through ten spheres");
    }
    state.counters["allocsPerRay"] =
        AllocsPer([&] { scene.env.server->GetClosestContactAlongRay(scene.start, scene.vec, scene.shooter); }, 100);
    ReportRatio(
        state, [&] { scene.env.server->GetClosestContactAlongRay(scene.start, scene.vec, scene.shooter); },
        [&] { benchmark::DoNotOptimize(scene.raw.ClosestHit(scene.start, scene.vec)); });
}
BENCHMARK(BM_ClosestContactAlongRay)->Unit(benchmark::kMicrosecond);

void BM_ClosestContactAlongRayRawOde(benchmark::State& state)
{
    RayScene scene;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(scene.raw.ClosestHit(scene.start, scene.vec));
    }
}
BENCHMARK(BM_ClosestContactAlongRayRawOde)->Unit(benchmark::kMicrosecond);
}

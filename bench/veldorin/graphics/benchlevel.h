#ifndef BENCH_VELDORIN_GRAPHICS_BENCHLEVEL_H
#define BENCH_VELDORIN_GRAPHICS_BENCHLEVEL_H
//------------------------------------------------------------------------------
//  The graphics benchmarks' level: a foundation server on a fresh data tree,
//  an opened Graphics::Server on the null or the GL device, and a level of
//  1600 x 1600 units with a depth-5 cell tree (16 x 16 leaves of 100 units)
//  holding 1000 static cubes on a grid, 50 cubes circling the centre (one
//  turn every 64 frames, through many leaves) and a directional light. The
//  camera stands at a corner looking along one edge: about half the level
//  is in view, and cells lie inside, across and outside it.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "foundation/server.h"
#include "gfx2/nd3d9server.h"
#include "graphics/celltreebuilder.h"
#include "graphics/level.h"
#include "graphics/lightentity.h"
#include "graphics/server.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "ostrel2/gfx2/meshfiles.h"
#include "platform/gfx/null/nulldevice.h"
#include "support/testenv.h"
#include "support/veldorin/datatree.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace benchlevel
{
const int NumStatic = 1000;
const int NumMoving = 50;
const int FramesPerTurn = 64;
/// edge of a cube (the mesh is 2 units, scaled)
const float CubeScale = 6.0f;

class Scene
{
public:
    /// device: "null" or "gl"
    Scene(const char* device, int width, int height)
    {
        testenv::EnsureHome();
        setenv("OSTREL_GFX_DEVICE", device, 1);
        const std::string home = datatree::MakeRenderPathHome();
        const std::string gfxlib = testenv::MakeTempDir("gfxlib");
        testenv::WriteFile(gfxlib + "/cube.o3d2", meshfiles::O3d2(meshfiles::WholeCube()));
        testenv::WriteFile(gfxlib + "/bench/cube.o2",
                           datatree::ObjectFile("ntransformnode", ".setlocalbox 0 0 0 1 1 1\n"
                                                                  "new nshapenode shape\n"
                                                                  "sel shape\n"
                                                                  ".setvector \"MatDiffuse\" 1 0.5 0.25 1\n"
                                                                  ".setshader \"static\"\n"
                                                                  ".setmesh \"meshes:cube.o3d2\"\n"
                                                                  ".setgroupindex 0\n"
                                                                  "sel ..\n"));

        this->foundation = new Foundation::Server(datatree::kVendor, datatree::kApp, "Graphics Bench");
        nFileServer2::Instance()->SetAssign("home", home.c_str());
        this->foundation->Open();
        nKernelServer::Instance()->SetLogHandler(&this->silent);
        nFileServer2::Instance()->SetAssign("gfxlib", gfxlib.c_str());
        nFileServer2::Instance()->SetAssign("meshes", gfxlib.c_str());
        nFileServer2::Instance()->SetAssign("data", testenv::MakeTempDir("data").c_str());

        this->server = Graphics::Server::Create();
        this->server->SetDisplayMode(nDisplayMode2("Graphics Bench", nDisplayMode2::Windowed, 0, 0, ushort(width),
                                                   ushort(height), false, true, "Icon"));
        this->server->Open();
        platform::gfx::NullDevice* null =
            dynamic_cast<platform::gfx::NullDevice*>(nD3D9Server::Instance()->GetD3DDevice());
        if (null)
        {
            // a record of every call would grow without end
            null->SetRecording(false);
        }
        this->MakeLevel(float(width) / float(height));
    }

    ~Scene()
    {
        this->statics.Clear();
        this->movers.Clear();
        this->sun = 0;
        this->level = 0;
        this->server->Close();
        this->server = 0;
        nKernelServer::Instance()->SetLogHandler(nullptr);
        this->foundation->Close();
        delete this->foundation;
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// the movers' places in a frame: a turn every FramesPerTurn frames
    void Move(int frame)
    {
        for (int i = 0; i < this->movers.Size(); i++)
        {
            const float angle = 6.2831853f * float((frame + i) % FramesPerTurn) / float(FramesPerTurn);
            const float radius = 150.0f + 10.0f * float(i);
            this->movers[i]->SetTransform(Place(vector3(radius * std::cos(angle), 10.0f, radius * std::sin(angle))));
        }
    }

    /// the integer published at "/sys/var/<name>"
    static int Watched(const char* name)
    {
        const std::string path = std::string("/sys/var/") + name;
        nEnv* env = static_cast<nEnv*>(nKernelServer::Instance()->Lookup(path.c_str()));
        return env ? env->GetI() : 0;
    }

    Foundation::Server* foundation = nullptr;
    Ptr<Graphics::Server> server;
    Ptr<Graphics::Level> level;
    nArray<Ptr<Graphics::Entity>> statics;
    nArray<Ptr<Graphics::Entity>> movers;
    Ptr<Graphics::LightEntity> sun;

private:
    static matrix44 Place(const vector3& position)
    {
        matrix44 m;
        m.Scale(vector3(CubeScale * 0.5f, CubeScale * 0.5f, CubeScale * 0.5f));
        m.SetTranslation(position);
        return m;
    }

    Ptr<Graphics::Entity> Cube(const vector3& position)
    {
        Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
        entity->SetResourceName("bench/cube");
        entity->SetTransform(Place(position));
        this->level->AttachEntity(entity);
        return entity;
    }

    void MakeLevel(float aspect)
    {
        this->level = Graphics::Level::Create();
        Graphics::CellTreeBuilder builder;
        bbox3 box;
        box.minCorner.Set(-800.0f, -50.0f, -800.0f);
        box.maxCorner.Set(800.0f, 50.0f, 800.0f);
        builder.BuildQuadTreeCells(this->level, 5, box);
        this->server->SetLevel(this->level);

        Graphics::CameraEntity* camera = this->level->GetCamera();
        camera->SetCamera(nCamera2(60.0f, aspect, 1.0f, 5000.0f));
        matrix44 view;
        view.SetTranslation(vector3(-750.0f, 120.0f, 750.0f));
        view.LookAt(vector3(-750.0f, 0.0f, -200.0f), vector3(0.0f, 1.0f, 0.0f));
        camera->SetTransform(view);

        // 40 x 25 cubes on a grid; a fifth of the columns lie across cell
        // borders, as scenery does
        for (int i = 0; i < NumStatic; i++)
        {
            this->statics.Append(this->Cube(vector3(-780.0f + 40.0f * float(i % 40), 0.0f,
                                                    -780.0f + 62.5f * float(i / 40))));
        }
        for (int i = 0; i < NumMoving; i++)
        {
            this->movers.Append(this->Cube(vector3(0.0f, 10.0f, 0.0f)));
        }
        this->Move(0);

        this->sun = Graphics::LightEntity::Create();
        nLight light;
        light.SetType(nLight::Directional);
        light.SetAmbient(vector4(0.2f, 0.2f, 0.2f, 1.0f));
        this->sun->SetLight(light);
        matrix44 towards;
        towards.RotateX(-0.9f);
        towards.RotateY(0.5f);
        this->sun->SetTransform(towards);
        this->level->AttachEntity(this->sun);
    }

    nLogHandler silent;
};
}

#endif

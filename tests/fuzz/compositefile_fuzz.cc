//------------------------------------------------------------------------------
//  Composite files: the bytes as "physics:fuzz.xml", read by the composite
//  loader against a small material table. Whatever it accepts must be a
//  consistent composite that attaches to a level, simulates a few steps
//  and detaches again; whatever it refuses must leave nothing behind.
//
//  "meshes:plane.ovx2" exists (a square of two triangles), so inputs that
//  name it reach the triangle-mesh path too.
//------------------------------------------------------------------------------
#include "fuzzenv.h"

#include "file/nfileserver2.h"
#include "message/server.h"
#include "package/ostrel2package.h"
#include "physics/composite.h"
#include "physics/compositeloader.h"
#include "physics/entity.h"
#include "physics/level.h"
#include "physics/server.h"

#include <cstring>
#include <string>

namespace
{
const char* const MaterialTable =
    "<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
    "<Worksheet ss:Name=\"materials\"><Table><Row><Cell><Data>Name</Data></Cell><Cell><Data>Density</Data></Cell>"
    "</Row><Row><Cell><Data>note</Data></Cell></Row><Row><Cell><Data>Metal</Data></Cell><Cell><Data>2</Data></Cell>"
    "</Row><Row><Cell><Data>Wood</Data></Cell><Cell><Data>0.5</Data></Cell></Row></Table></Worksheet>"
    "<Worksheet ss:Name=\"friction\"><Table>%s</Table></Worksheet>"
    "<Worksheet ss:Name=\"bouncyness\"><Table>%s</Table></Worksheet></Workbook>\n";
const char* const PairTable =
    "<Row><Cell><Data>pair</Data></Cell><Cell><Data>Metal</Data></Cell><Cell><Data>Wood</Data></Cell></Row>"
    "<Row><Cell><Data>note</Data></Cell></Row>"
    "<Row><Cell><Data>Metal</Data></Cell><Cell><Data>0.5</Data></Cell><Cell><Data>0.5</Data></Cell></Row>"
    "<Row><Cell><Data>Wood</Data></Cell><Cell><Data>0.5</Data></Cell><Cell><Data>0.5</Data></Cell></Row>";

void WriteText(const std::string& path, const std::string& text)
{
    fuzzenv::WriteInput(path.c_str(), reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

/// a square of 20 x 20 at y = 0 in the binary mesh format
std::string PlaneMesh()
{
    std::string out = "2XVO";
    const auto put = [&out](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
    const int header[] = {1, 4, 3, 2, 0, 1};
    put(header, sizeof(header));
    const int group[] = {0, 4, 0, 2, 0, 0};
    put(group, sizeof(group));
    const float vertices[] = {-10, 0, -10, 10, 0, -10, 10, 0, 10, -10, 0, 10};
    put(vertices, sizeof(vertices));
    const uint16_t indices[] = {0, 2, 1, 0, 3, 2};
    put(indices, sizeof(indices));
    return out;
}

/// the servers a level needs, and the current level
struct World
{
    /// made on first use; taken down when the program ends, before the
    /// framework's own statics go
    static World& Get()
    {
        static World* world = nullptr;
        if (!world)
        {
            world = new World;
            atexit([] {
                delete world;
                world = nullptr;
            });
        }
        return *world;
    }

    World()
    {
        nKernelServer* ks = fuzzenv::Kernel();
        ks->AddPackage(Ostrel2Package);
        // "data:tables/materials.xml", and the composite and mesh files, all
        // in the temporary home
        const std::string home = fuzzenv::Home();
        nFileServer2* fs = nFileServer2::Instance();
        fs->MakePath((home + "/tables").c_str());
        char table[4096];
        snprintf(table, sizeof(table), MaterialTable, PairTable, PairTable);
        WriteText("tables/materials.xml", table);
        WriteText("plane.ovx2", PlaneMesh());
        fs->SetAssign("data", home.c_str());
        fs->SetAssign("physics", home.c_str());
        fs->SetAssign("meshes", home.c_str());

        this->msgServer = Message::Server::Create();
        this->msgServer->Open();
        this->server = Physics::Server::Create();
        this->server->Open();
        this->level = Physics::Level::Create();
        this->server->SetLevel(this->level);
    }

    ~World()
    {
        this->server->Close();
        this->level = nullptr;
        this->server = nullptr;
        this->msgServer->Close();
        this->msgServer = nullptr;
    }

    Ptr<Message::Server> msgServer;
    Ptr<Physics::Server> server;
    Ptr<Physics::Level> level;
    double time = 0.0;
};

/// what the loader accepted must hang together
void CheckConsistent(Physics::Composite* composite)
{
    for (int i = 0; i < composite->GetNumJoints(); i++)
    {
        Physics::Joint* joint = composite->GetJointAt(i);
        for (Physics::RigidBody* body : {joint->GetBody1(), joint->GetBody2()})
        {
            if (body && (body->GetComposite() != composite))
            {
                abort();
            }
        }
    }
    for (int i = 0; i < composite->GetNumShapes(); i++)
    {
        if (composite->GetShapeAt(i)->GetRigidBody())
        {
            abort();
        }
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World& world = World::Get();
    if (size > (1 << 16))
    {
        return 0;
    }
    fuzzenv::WriteInput("fuzz.xml", data, size);
    Physics::CompositeLoader loader;
    Ptr<Physics::Composite> composite = loader.Load("fuzz");
    if (!composite.isvalid())
    {
        return 0;
    }
    CheckConsistent(composite);
    Ptr<Physics::Entity> entity = Physics::Entity::Create();
    entity->SetComposite(composite);
    world.level->AttachEntity(entity);
    if (composite->GetNumBodies() > 0)
    {
        entity->SetEnabled(true);
    }
    world.time += 0.03;
    world.server->SetTime(world.time);
    world.server->Trigger();
    world.level->RemoveEntity(entity);
    if (composite->IsAttached() || (0 != dSpaceGetNumGeoms(world.level->GetOdeDynamicSpaceId())) ||
        (0 != dSpaceGetNumGeoms(world.level->GetOdeStaticSpaceId())))
    {
        abort();
    }
    return 0;
}

//------------------------------------------------------------------------------
//  The graphics layer's test fixture.
//------------------------------------------------------------------------------
#include "support/veldorin/graphicstest.h"
#include "file/nfileserver2.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "support/testenv.h"
#include "support/veldorin/datatree.h"
#include "support/veldorin/recorders.h"

#include <cstdlib>

// Builds the box straight from the two corners without checking that each coordinate of minCorner
// is at most that of maxCorner; Box(vector3(-1,0,-1), vector3(1,2,1)) keeps exactly those corners.
bbox3 Box(const vector3& minCorner, const vector3& maxCorner)
{
    bbox3 box;
    box.minCorner = minCorner;
    box.maxCorner = maxCorner;
    return box;
}

// The transform is a default matrix44 whose translation is set to the position, with no rotation
// or scale; tests use it for shapes, lights and the camera eye.
matrix44 At(const vector3& position)
{
    matrix44 m;
    m.SetTranslation(position);
    return m;
}

// The environment variables are set first so the device choice is in place when the servers open.
// The home tree, its render path file and textures come next, and the "home" assign is set before
// Open so Open finds that tree. The gfx double is installed only when the fixture asks for it, and
// always before Open.
void GraphicsTest::SetUp()
{
    // The last argument 1 overwrites any value already in the process environment, so a GL
    // fixture's Device() wins over an inherited setting.
    setenv("OSTREL_GFX_DEVICE", this->Device(), 1);
    setenv("LP_NUM_THREADS", "1", 1);
    this->home = datatree::MakeHome((std::string(datatree::kOnStartup) + "proc OnShutdown {} {}\n"
                                     "proc OnGraphicsStartup {} {\n"
                                     "    puts \"OnGraphicsStartup ran\"\n"
                                     "    " +
                                     datatree::UseRenderPath("home:renderpath.xml") +
                                     "\n"
                                     "}\n"
                                     "proc OnGraphicsShutdown {} { puts \"OnGraphicsShutdown ran\" }\n")
                                        .c_str());
    testenv::WriteFile(this->home + "/renderpath.xml", datatree::RenderPathXml());
    datatree::WriteHomeTextures(this->home);
    this->foundation = new Foundation::Server(datatree::kVendor, datatree::kApp, "Graphics Test");
    nFileServer2::Instance()->SetAssign("home", this->home.c_str());
    if (this->UsesGfxDouble())
    {
        recorders::UseGfxDouble(this->foundation);
    }
    // A failing ASSERT returns from SetUp; TearDown still runs and copes with a server that was
    // never created.
    ASSERT_TRUE(this->foundation->Open());
    // The handler is set after Open, so what Open prints is not in the captured log.
    nKernelServer::Instance()->SetLogHandler(&this->log);

    nFileServer2* fileServer = nFileServer2::Instance();
    this->gfxlibDir = testenv::MakeTempDir("gfxlib");
    this->dataDir = testenv::MakeTempDir("data");
    fileServer->SetAssign("gfxlib", this->gfxlibDir.c_str());
    fileServer->SetAssign("data", this->dataDir.c_str());
    // "meshes:" and "gfxlib:" name the same folder, so files a test writes under either one are
    // found under both.
    fileServer->SetAssign("meshes", this->gfxlibDir.c_str());

    this->server = Graphics::Server::Create();
    this->server->SetDisplayMode(nDisplayMode2("Graphics Test", nDisplayMode2::Windowed, 0, 0,
                                               ushort(this->displaySize), ushort(this->displaySize), false,
                                               true, "Icon"));
    ASSERT_TRUE(this->server->Open());
}

void GraphicsTest::TearDown()
{
    if (!this->foundation)
    {
        return;
    }
    // The level goes before the server closes, and both fields are dropped before the live-object
    // count is checked. A test that keeps its own Ptr past its body makes the count nonzero.
    this->level = 0;
    if (this->server.isvalid())
    {
        if (this->server->IsOpen())
        {
            this->server->Close();
        }
        this->server = 0;
    }
    EXPECT_EQ(0, Foundation::RefCounted::GetNumLiveObjects());
    // This runs the undefined-assign check on whatever the last frames logged, even when the test
    // never read the log.
    this->TakeLog();
    this->foundation->Close();
    nKernelServer::Instance()->SetLogHandler(nullptr);
    delete this->foundation;
    this->foundation = nullptr;
}

// The local box is written as its centre followed by whatever Extents() returns. std::to_string
// prints six decimals, so a centre of (2.5, 0, 0) becomes "2.500000 0.000000 0.000000".
void GraphicsTest::WriteResource(const std::string& name, const bbox3& localBox, const std::string& body)
{
    const vector3 c = localBox.Center();
    const vector3 e = localBox.Extents();
    const std::string box = ".setlocalbox " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
                            std::to_string(c.z) + " " + std::to_string(e.x) + " " + std::to_string(e.y) + " " +
                            std::to_string(e.z) + "\n";
    ASSERT_TRUE(testenv::WriteFile(this->gfxlibDir + "/" + name + ".o2",
                                   datatree::ObjectFile("ntransformnode", box + body)));
}

// Assigning this->level releases any level a test made earlier. The server must be open, as SetUp
// leaves it.
Graphics::Level* GraphicsTest::MakeLevel(int depth, const bbox3& box)
{
    this->level = Graphics::Level::Create();
    Graphics::CellTreeBuilder builder;
    builder.BuildQuadTreeCells(this->level, depth, box);
    this->server->SetLevel(this->level);
    return this->level;
}

// This needs a level from MakeLevel, since the entity is attached to this->level.
Ptr<Graphics::Entity> GraphicsTest::AddShape(const char* resource, const vector3& position)
{
    Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
    entity->SetResourceName(resource);
    entity->SetTransform(At(position));
    this->level->AttachEntity(entity);
    return entity;
}

Ptr<Graphics::LightEntity> GraphicsTest::AddLight(nLight::Type type, const vector3& position, float range,
                                                  bool castShadows)
{
    Ptr<Graphics::LightEntity> light = Graphics::LightEntity::Create();
    nLight desc;
    desc.SetType(type);
    desc.SetRange(range);
    desc.SetCastShadows(castShadows);
    light->SetLight(desc);
    light->SetTransform(At(position));
    this->level->AttachEntity(light);
    return light;
}

// The up vector is +Y, so the camera stays upright unless it looks straight up or down.
void GraphicsTest::PlaceCamera(const vector3& eye, const vector3& target)
{
    matrix44 m = At(eye);
    m.LookAt(target, vector3(0.0f, 1.0f, 0.0f));
    this->level->GetCamera()->SetTransform(m);
}

// Trigger runs even when BeginRender then fails, and EndRender is called only after a successful
// BeginRender.
bool GraphicsTest::Frame()
{
    this->server->Trigger();
    if (!this->server->BeginRender())
    {
        return false;
    }
    this->server->Render();
    this->server->EndRender();
    return true;
}

// Returns -1 when nothing exists at the path. A node that is there is read as an nEnv integer.
int GraphicsTest::Watched(const char* name)
{
    const std::string path = std::string("/sys/var/") + name;
    nEnv* env = static_cast<nEnv*>(nKernelServer::Instance()->Lookup(path.c_str()));
    return env ? env->GetI() : -1;
}

std::string GraphicsTest::TakeLog()
{
    std::string text = this->log.text;
    this->log.text.clear();
    // the world defines what the game's data defines
    EXPECT_EQ("", testenv::UndefinedAssigns(text)) << "undefined assigns in the graphics world's log";
    return text;
}

//------------------------------------------------------------------------------
//  engineworld.cc
//------------------------------------------------------------------------------
#include "support/ostrel2/engineworld.h"
#include "file/nfileserver2.h"
#include "gfx2/nd3d9server.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include "package/ostrel2package.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "platform/gfx/null/nulladapter.h"
#include "platform/gfx/null/nulldevice.h"
#include "resource/nresourceserver.h"
#include "scene/nsceneserver.h"
#include "support/ostrel2/ntestgfxserver.h"
#include "support/testenv.h"

#include <cstdlib>

namespace
{
/// what a server cannot work without, besides what the table creates
/// before it anyway
struct Need
{
    nServerTable::Slot server;
    nServerTable::Slot needs;
};
// AddNeeds reads this table until nothing changes, so the order of its entries does not matter.
// For example, wanting only Particle brings Variable and Gfx, and Gfx then brings Resource and
// Input.
const Need Needs[] = {
    // the gfx server keeps its resources in the resource server's pools,
    // and its window feeds the input server
    {nServerTable::Gfx, nServerTable::Resource},
    {nServerTable::Gfx, nServerTable::Input},
    {nServerTable::Scene, nServerTable::Gfx},
    {nServerTable::Scene, nServerTable::Variable},
    {nServerTable::Scene, nServerTable::Shadow},
    {nServerTable::Shadow, nServerTable::Gfx},
    // the GUI server runs "OnGuiServerOpen" and draws through the gfx server;
    // its display window tunes the variable server's post-effect variables
    {nServerTable::Gui, nServerTable::Gfx},
    {nServerTable::Gui, nServerTable::Script},
    {nServerTable::Gui, nServerTable::Variable},
    // the particle servers draw through dynamic meshes of the gfx server
    {nServerTable::Particle, nServerTable::Variable},
    {nServerTable::Particle, nServerTable::Gfx},
    {nServerTable::Particle2, nServerTable::Variable},
    {nServerTable::Particle2, nServerTable::Gfx},
    {nServerTable::Video, nServerTable::Gfx},
    {nServerTable::Capture, nServerTable::Gfx},
    {nServerTable::Sql, nServerTable::Resource},
};
}

N_DECLARE_CLASS(nTestGfxServer)
N_DECLARE_CLASS(nTestShader)
N_DECLARE_CLASS(nTestTexture)

namespace engineworld
{
// Registers the three doubles under the class names that SetServerClass and UseGfxDouble use.
// Start adds this package after the engine packages and before the test's own package, so the
// test's classes come last.
void SupportPackage(nKernelServer* ks)
{
    N_ADD_MODULE(ks, "ntestgfxserver", nTestGfxServer);
    N_ADD_MODULE(ks, "ntestshader", nTestShader);
    N_ADD_MODULE(ks, "ntesttexture", nTestTexture);
}
}

namespace engineworld
{
// The test home is set up before any kernel exists. Each slot starts with the server table's
// standard class name, which SetServerClass may replace until Start.
World::World()
{
    testenv::EnsureHome();
    for (int i = 0; i < nServerTable::NumSlots; i++)
    {
        this->classes[i] = nServerTable::ClassName(nServerTable::Slot(i));
    }
}

World::~World()
{
    if (this->IsStarted())
    {
        this->Stop();
    }
}

// The size is read only in Start, where it becomes the display mode, so a change after Start does
// not reach the gfx server.
void World::SetDisplaySize(int width, int height)
{
    n_assert2(width > 0 && height > 0, "a display has pixels");
    this->displayWidth = width;
    this->displayHeight = height;
}

// Only the pointer is stored and it is used again in Start, so the class name string must outlive
// Start.
void World::SetServerClass(nServerTable::Slot slot, const char* className)
{
    n_assert2(!this->IsStarted(), "server classes are chosen before Start");
    n_assert2(slot >= 0 && slot < nServerTable::NumSlots, "a slot of the server table");
    this->classes[slot] = className;
}

// An example of the repeated sweep: wanting Scene adds Gfx, Variable and Shadow in the first
// sweep. The Gfx entries come before the Scene entries and were already passed, so Resource and
// Input are added only in the second sweep. A third sweep changes nothing and ends the loop.
void World::AddNeeds(bool wanted[nServerTable::NumSlots]) const
{
    // a need may have needs of its own: repeat until nothing changes
    bool changed = true;
    while (changed)
    {
        changed = false;
        for (const Need& need : Needs)
        {
            if (wanted[need.server] && !wanted[need.needs])
            {
                wanted[need.needs] = true;
                changed = true;
            }
        }
    }
}

// Returns early when the gfx slot is empty or holds a class not derived from nD3D9Server. The null
// adapter's recording switches are set only on the null path.
void World::SelectDevice() const
{
    nD3D9Server* gfx = this->Gfx();
    if (!gfx)
    {
        return;
    }
    const bool gl = DeviceKind::GL == this->deviceKind;
    // llvmpipe renders the same pixels for a fixed thread count
    setenv("LP_NUM_THREADS", "1", 1);
    const bool selected = gfx->SelectDevice(gl ? "gl" : "null");
    n_assert2(selected, "the program links the device it renders on (GL tests link platform_gfx_gl_device)");
    if (!gl)
    {
        platform::gfx::NullAdapterConfig& config = static_cast<platform::gfx::NullAdapter*>(gfx->GetD3D())->Config();
        config.recordCalls = this->keepDeviceCalls;
        config.keepPixels = this->keepDevicePixels;
    }
}

// The order is: the log is cleared, then the kernel and packages are made, then the log handler
// and the "shaders" assign are set, then the servers are made in slot order, then the device is
// selected and finally the display mode is set. The display itself is opened later by OpenDisplay
// or OpenScene.
void World::Start(std::initializer_list<nServerTable::Slot> slots)
{
    n_assert2(!this->IsStarted(), "a world starts once before it stops");
    // Zero-initialised, so only the given slots and what AddNeeds adds are made.
    bool wanted[nServerTable::NumSlots] = {};
    for (nServerTable::Slot slot : slots)
    {
        n_assert2(slot >= 0 && slot < nServerTable::NumSlots, "a slot of the server table");
        wanted[slot] = true;
    }
    this->AddNeeds(wanted);

    // Both logs are cleared before the kernel exists, so Log shows only what this Start printed.
    this->log.text.clear();
    nTestGfxServer::Log().clear();
    this->ks = new nKernelServer;
    EnginePackages(this->ks);
    this->ks->AddPackage(SupportPackage);
    if (this->testPackage)
    {
        this->ks->AddPackage(this->testPackage);
    }
    if (this->keepLog)
    {
        this->ks->SetLogHandler(&this->log);
    }
    // the device loads its base effects from there
    nFileServer2::Instance()->SetAssign("shaders", (testenv::SourceDir() + "/data/shaders/").c_str());

    for (int i = 0; i < nServerTable::NumSlots; i++)
    {
        if (wanted[i])
        {
            // Slots are made in index order. Since a server's needs are made too, every needed
            // server exists before Start goes on.
            this->servers[i] = this->ks->New(this->classes[i], nServerTable::Path(nServerTable::Slot(i)));
        }
    }
    // Runs after all servers exist and before the display mode is set, so the mode goes to the
    // device that was chosen.
    this->SelectDevice();
    if (this->servers[nServerTable::Gfx].isvalid())
    {
        // the game's data has the window icon the display mode names
        const std::string textures = this->MakeDir("textures") + "/";
        const bool written = WriteTextures(textures);
        n_assert2(written, "the test home takes the window icon");
        nFileServer2::Instance()->SetAssign("textures", textures.c_str());
        this->Get<nGfxServer2>(nServerTable::Gfx)->SetDisplayMode(nDisplayMode2("Ostrel2 test", nDisplayMode2::Windowed, 0, 0,
                                                  ushort(this->displayWidth), ushort(this->displayHeight),
                                                  false, true, "Icon"));
    }
}

// The GUI is closed before the scene, and loaded resources are unloaded before any server is
// released. This keeps every server a closing or unloading step uses still alive.
void World::Stop()
{
    n_assert2(this->IsStarted(), "only a started world stops");
    // the GUI draws through the display the scene server closes
    nGuiServer* gui = this->Get<nGuiServer>(nServerTable::Gui);
    if (gui && gui->IsOpen())
    {
        gui->Close();
    }
    nSceneServer* scene = this->Scene();
    if (scene && scene->IsOpen())
    {
        scene->Close();
    }
    // what a test left loaded unloads while the servers it needs live
    nResourceServer* resourceServer = this->Get<nResourceServer>(nServerTable::Resource);
    if (resourceServer)
    {
        // every pool's bit, up to the last type
        resourceServer->UnloadResources((nResource::Other << 1) - 1);
    }
    // Invalidating each released slot makes Server return null afterwards and lets a later Start
    // fill the slots again.
    for (int i = 0; i < nServerTable::NumReleased(); i++)
    {
        nRef<nRoot>& server = this->servers[nServerTable::ReleasedAt(i)];
        if (server.isvalid())
        {
            server->Release();
            server.invalidate();
        }
    }
    // The handler is the world's own member, so it is detached before the kernel that holds it is
    // deleted.
    if (this->keepLog)
    {
        this->ks->SetLogHandler(nullptr);
    }
    delete this->ks;
    // Setting ks to null is what makes IsStarted false and the destructor a no-op.
    this->ks = nullptr;
}

nRoot* World::Server(nServerTable::Slot slot) const
{
    n_assert2(slot >= 0 && slot < nServerTable::NumSlots, "a slot of the server table");
    // An unmade slot holds an invalid reference, which yields null here rather than an assertion.
    return this->servers[slot].get_unsafe();
}

nD3D9Server* World::Gfx() const
{
    // The result is null for an empty slot and for a gfx class that is not an nD3D9Server.
    return dynamic_cast<nD3D9Server*>(this->Server(nServerTable::Gfx));
}

nSceneServer* World::Scene() const
{
    return this->Get<nSceneServer>(nServerTable::Scene);
}

bool World::OpenDisplay()
{
    n_assert2(this->Gfx(), "the world has a gfx server");
    return this->Gfx()->OpenDisplay();
}

platform::gfx::Device* World::Device() const
{
    return this->Gfx() ? this->Gfx()->GetD3DDevice() : nullptr;
}

platform::gfx::NullDevice* World::NullDevice() const
{
    return dynamic_cast<platform::gfx::NullDevice*>(this->Device());
}

std::vector<std::string> World::CallsFrom(size_t index) const
{
    platform::gfx::NullDevice* device = this->NullDevice();
    n_assert2(device, "the world draws on the null device");
    const std::vector<std::string>& calls = device->Calls();
    n_assert2(index <= calls.size(), "an index into the record");
    // An index equal to the record's size is allowed and yields an empty list, for when nothing
    // was drawn since the index was noted.
    return std::vector<std::string>(calls.begin() + long(index), calls.end());
}

// Each call writes to a fresh folder. False comes either from a failed write, which leaves the
// scene unopened, or from the scene's own Open.
bool World::OpenScene(const std::string& renderPathXml)
{
    n_assert2(this->Scene(), "the world has a scene server");
    const std::string path = this->MakeDir("renderpath") + "/renderpath.xml";
    if (!testenv::WriteFile(path, renderPathXml))
    {
        return false;
    }
    this->Scene()->SetRenderPathFilename(path.c_str());
    return this->Scene()->Open();
}

// The contexts are attached in the given order between BeginScene and EndScene. When BeginScene
// fails, nothing is attached, rendered or presented.
bool World::SceneFrame(const std::vector<nRenderContext*>& contexts, const matrix44& viewer)
{
    nSceneServer* scene = this->Scene();
    n_assert2(scene && scene->IsOpen(), "the world's scene is open");
    if (!scene->BeginScene(viewer))
    {
        return false;
    }
    for (nRenderContext* ctx : contexts)
    {
        scene->Attach(ctx);
    }
    scene->EndScene();
    scene->RenderScene();
    scene->PresentScene();
    return true;
}

// The eye is set as the translation before LookAt turns the matrix towards the point, with y as
// up.
matrix44 World::LookFrom(const vector3& eye, const vector3& at)
{
    matrix44 viewer;
    viewer.SetTranslation(eye);
    viewer.LookAt(at, vector3(0.0f, 1.0f, 0.0f));
    return viewer;
}

std::string World::MakeDir(const char* hint) const
{
    return testenv::MakeTempDir(hint);
}
}

namespace engineworld
{
// moreShaders goes inside the Shaders element after the two fixed aliases. morePasses goes inside
// the Section after the scene pass. The shader path is the source tree's absolute data folder.
std::string LitShapesRenderPath(const std::string& moreShaders, const std::string& morePasses)
{
    return "<?xml version=\"1.0\"?>\n"
           "<RenderPath name=\"litshapes\" shaderPath=\"" +
           testenv::SourceDir() +
           "/data/shaders\">\n"
           "  <Shaders>\n"
           "    <Shader name=\"phase\" file=\"shaders:shared.fx\"/>\n"
           "    <Shader name=\"static\" file=\"shaders:shape.fx\"/>\n" +
           moreShaders +
           "  </Shaders>\n"
           "  <Section name=\"default\">\n"
           "    <Pass name=\"scene\" clearColor=\"0 0 0.25 1\" clearDepth=\"1\" clearStencil=\"0\">\n"
           "      <Phase name=\"opaque\" shader=\"phase\" sort=\"FrontToBack\" lightMode=\"Shader\">\n"
           "        <Sequence shader=\"static\"/>\n"
           "      </Phase>\n"
           "    </Pass>\n" +
           morePasses +
           "  </Section>\n"
           "</RenderPath>\n";
}

// Only the third row (the z axis) is set, with w at 0 as for a direction. The other rows keep
// matrix44's default.
nLight Sun(const vector3& towards)
{
    nLight light;
    light.SetType(nLight::Directional);
    matrix44 transform;
    transform.SetRow(2, vector4(towards.x, towards.y, towards.z, 0.0f));
    light.SetTransform(transform);
    light.SetAmbient(vector4(0.2f, 0.2f, 0.2f, 1.0f));
    return light;
}

// A picture that cannot be made or saved ends the program through n_fatal_error, unlike
// WriteTextures, which returns false.
std::string TextureFile(int width, int height)
{
    namespace d3dx = platform::d3dx;
    d3dx::Image image;
    std::string error;
    std::vector<unsigned char> bytes;
    const bool made = image.Create(d3dx::ResourceType::Texture, d3dx::Format::A8R8G8B8, width, height, 1, 1, &error) &&
                      d3dx::SaveTextureToFileInMemory(image, d3dx::ImageFileFormat::DDS, &bytes, &error);
    if (!made)
    {
        n_fatal_error("engineworld: no blank picture of %d x %d: %s\n", width, height, error.c_str());
    }
    return std::string(bytes.begin(), bytes.end());
}

// The && chain stops at the first failing step: create, save as PNG, then write. Any failure gives
// false, and the error text is dropped.
bool WriteTextures(const std::string& folder)
{
    namespace d3dx = platform::d3dx;
    d3dx::Image image;
    std::string error;
    std::vector<unsigned char> bytes;
    return image.Create(d3dx::ResourceType::Texture, d3dx::Format::A8R8G8B8, 16, 16, 1, 1, &error) &&
           d3dx::SaveTextureToFileInMemory(image, d3dx::ImageFileFormat::PNG, &bytes, &error) &&
           testenv::WriteFile(folder + "/icons/Icon.png", std::string(bytes.begin(), bytes.end()));
}
}

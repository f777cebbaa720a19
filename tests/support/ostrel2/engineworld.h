#ifndef TESTS_SUPPORT_OSTREL2_ENGINEWORLD_H
#define TESTS_SUPPORT_OSTREL2_ENGINEWORLD_H
//------------------------------------------------------------------------------
//  The engine as tests and benchmarks run it: a kernel with every engine
//  package, a log that keeps what was printed, the "shaders" assign on the
//  source tree's effects, and the engine servers a test asks for, made from
//  the engine's server table (kernel/nservertable.h) at their paths, in its
//  creation order, and released in its release order.
//
//  The gfx server is the real nD3D9Server, over the null device (its call
//  record tells what was drawn) or over GL (pixels), one switch: the world
//  selects the device by name from the program's device table, so a GL
//  test program links the GL back end. A server
//  brings the servers it needs (the gfx server the resource and input
//  servers; the scene server the gfx, variable and shadow servers; the GUI
//  server the gfx and script servers). A test may put a subclass of a
//  server's standard class in its slot before Start.
//
//  No test framework here, so benchmarks link it too.
//------------------------------------------------------------------------------
#include "gfx2/nlight.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include "kernel/nservertable.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "support/capturelog.h"

#include <initializer_list>
#include <string>
#include <vector>

class nD3D9Server;
class nKernelServer;
class nRenderContext;
class nSceneServer;
namespace platform
{
namespace gfx
{
class Device;
class NullDevice;
}
}

namespace engineworld
{
/// the doubles' classes (the gfx double, its shaders and textures), for a
/// kernel the world did not make
void SupportPackage(nKernelServer* ks);

enum class DeviceKind
{
    /// records the calls, draws nothing
    Null,
    /// renders on Mesa's software rasteriser through EGL
    GL,
};

class World
{
public:
    World();
    /// stops the world when it still runs
    ~World();

    // --- before Start -------------------------------------------------------
    void SetDevice(DeviceKind kind) { this->deviceKind = kind; }
    DeviceKind GetDevice() const { return this->deviceKind; }
    /// the window and back buffer of the gfx server (64 x 48)
    void SetDisplaySize(int width, int height);
    /// a subclass of the slot's standard class (registered by the test
    /// after Start is too late: use AddClasses)
    void SetServerClass(nServerTable::Slot slot, const char* className);
    /// the gfx server is the gfx double (nTestGfxServer): text measured by
    /// an invented rule, the calls of the layers above noted
    void UseGfxDouble() { this->SetServerClass(nServerTable::Gfx, "ntestgfxserver"); }
    /// a package of the test's own classes, registered after the engine's
    void AddClasses(void (*package)(nKernelServer*)) { this->testPackage = package; }
    /// false leaves the kernel's own log handler (benchmarks: nothing grows)
    void SetKeepLog(bool keep) { this->keepLog = keep; }
    /// what the null device keeps for the test to read: its call record,
    /// and the pixels its clears write (off: as in the program, a frame
    /// costs neither memory nor work per pixel)
    void KeepOnNullDevice(bool calls, bool pixels)
    {
        this->keepDeviceCalls = calls;
        this->keepDevicePixels = pixels;
    }

    /// the kernel, the packages and the servers of the slots and what they
    /// need, in the table's order; with a gfx server, "textures" names a
    /// fresh folder holding the window icon (WriteTextures)
    void Start(std::initializer_list<nServerTable::Slot> slots);
    /// closes what is open, releases the servers in the table's release
    /// order, destroys the kernel
    void Stop();
    bool IsStarted() const { return nullptr != this->ks; }

    nKernelServer* Kernel() const { return this->ks; }
    /// the server in the slot; null when it was not made
    nRoot* Server(nServerTable::Slot slot) const;
    template <class T> T* Get(nServerTable::Slot slot) const { return static_cast<T*>(this->Server(slot)); }
    /// the Direct3D 9 server (null for a gfx double of another kind)
    nD3D9Server* Gfx() const;
    nSceneServer* Scene() const;
    /// what the engine printed since Start (while the log is kept)
    testenv::CaptureLog& Log() { return this->log; }

    // --- the display ----------------------------------------------------------
    /// opens the gfx server's display at the world's size
    bool OpenDisplay();
    /// the open device (null while the display is closed)
    platform::gfx::Device* Device() const;
    /// the null device, null while closed or on GL
    platform::gfx::NullDevice* NullDevice() const;
    /// the null device's record from the index on: a test notes
    /// NullDevice()->Calls().size() before what it watches
    std::vector<std::string> CallsFrom(size_t index) const;

    // --- the scene ------------------------------------------------------------
    /// writes the render path to a fresh file and opens the scene server
    /// with it (which opens the display)
    bool OpenScene(const std::string& renderPathXml);

    /// one whole scene frame from the viewer (a world matrix): begin,
    /// attach the contexts, end, render, present; false when the scene
    /// did not begin
    bool SceneFrame(const std::vector<nRenderContext*>& contexts, const matrix44& viewer);
    /// the viewer at eye looking at the point, y up
    static matrix44 LookFrom(const vector3& eye, const vector3& at = vector3());

    /// a fresh folder for the test's files (removed with the test home)
    std::string MakeDir(const char* hint) const;

private:
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void AddNeeds(bool wanted[nServerTable::NumSlots]) const;
    void SelectDevice() const;

    DeviceKind deviceKind = DeviceKind::Null;
    int displayWidth = 64;
    int displayHeight = 48;
    const char* classes[nServerTable::NumSlots];
    void (*testPackage)(nKernelServer*) = nullptr;
    bool keepLog = true;
    bool keepDeviceCalls = false;
    bool keepDevicePixels = false;
    nKernelServer* ks = nullptr;
    nRef<nRoot> servers[nServerTable::NumSlots];
    testenv::CaptureLog log;
};

/// A render path of one pass: a clear to dark blue, then the shapes of the
/// shader alias "static" (the program's lit mesh effect) once per light;
/// then the further passes, which may use the further shaders ("<Shader
/// .../>" lines). The effects come from the source tree.
std::string LitShapesRenderPath(const std::string& moreShaders = std::string(),
                                const std::string& morePasses = std::string());

/// a directional light whose z axis (the direction towards it) is the
/// vector, with an ambient of 0.2: the light of the lit pictures
nLight Sun(const vector3& towards);

/// the bytes of a blank A8R8G8B8 texture file of the size (DDS inside:
/// the texture loader goes by the content, whatever the name says)
std::string TextureFile(int width, int height);

/// Writes into the folder what the game's data holds below "textures:" and
/// the display asks for when it opens: the window icon "icons/Icon.png"
/// (16 x 16). A world that opens a display points "textures" at such a
/// folder, so that its log has no "not defined" line the game's has not.
/// False when it cannot be written.
bool WriteTextures(const std::string& folder);
}
#endif

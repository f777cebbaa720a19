/*
 * Builds a kernel with the engine's packages, a silenced log and an open 1024 x 768 windowed
 * display from the Direct3D 9 server. The constructor must run in this order: set the environment,
 * create the kernel, add packages, install the log, point the "shaders" assign at the source tree,
 * create the resource and input servers, then create the gfx server, set its mode and open it. The
 * destructor releases the gfx server before it clears the log handler and deletes the kernel.
 */
#ifndef BENCH_OSTREL2_GFX2_BENCHDISPLAY_H
#define BENCH_OSTREL2_GFX2_BENCHDISPLAY_H
//------------------------------------------------------------------------------
//  A kernel with an open 1024 x 768 display of the Direct3D 9 server, on
//  the GL device (headless, llvmpipe) or the null device, with a silent
//  log. The base effects come from the source tree.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "gfx2/direct3d9package.h"
#include "gfx2/nd3d9server.h"
#include "input/directinput8package.h"
#include "kernel/ndefaultloghandler.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"

#include <cstdlib>

namespace benchdisplay
{
// Its empty Print throws every log message away.
class QuietLog : public nDefaultLogHandler
{
public:
    void Print(const char*, va_list) override {}
};

inline void Packages(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    DirectInput8Package(ks);
}

class Display
{
public:
    /// device: "gl" or "null"
    explicit Display(const char* device)
    {
        // These are set before any server is created: the device is chosen by OSTREL_GFX_DEVICE,
        // and with no X or Wayland display, SDL runs offscreen.
        setenv("OSTREL_GFX_DEVICE", device, 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        this->ks = new nKernelServer;
        this->ks->AddPackage(Packages);
        // The handler is a member, so it lives as long as the Display that the kernel points into.
        this->ks->SetLogHandler(&this->log);
        // The macro is joined to the literal at compile time; the trailing slash lets shader names
        // be appended directly.
        nFileServer2::Instance()->SetAssign("shaders", OSTREL_SOURCE_DIR "/data/shaders/");
        this->ks->New("nresourceserver", "/sys/servers/resource");
        this->ks->New("ninputserver", "/sys/servers/input");
        this->gfx = static_cast<nD3D9Server*>(this->ks->New("nd3d9server", "/sys/servers/gfx"));
        this->gfx->SetDisplayMode(
            nDisplayMode2("bench", nDisplayMode2::Windowed, 0, 0, 1024, 768, false, true, "Icon"));
        this->gfx->OpenDisplay();
    }
    ~Display()
    {
        // The gfx server is released while the kernel still exists; the log handler is cleared
        // before the kernel is deleted.
        this->gfx->Release();
        this->ks->SetLogHandler(nullptr);
        delete this->ks;
    }
    // Copying is deleted because the destructor deletes ks; a copy would delete the same kernel
    // twice.
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    QuietLog log;
    nKernelServer* ks;
    nD3D9Server* gfx;
};
}

#endif

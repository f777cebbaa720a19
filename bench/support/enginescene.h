#ifndef BENCH_SUPPORT_ENGINESCENE_H
#define BENCH_SUPPORT_ENGINESCENE_H
//------------------------------------------------------------------------------
//  The engine as the drawing benchmarks run it: the engine test world
//  (tests/support/ostrel2/engineworld.h) with the servers a benchmark
//  names, the real Direct3D 9 server over the null device (or GL), a quiet
//  log, and on the null device no record of the calls (its counters still
//  run). Its temporary folder takes the benchmark's files as "bench:".
//
//  RenderPath() gives a render path of the engine's effects with the
//  aliases "solid" (shape.fx), "alpha" (additive.fx), "skinned"
//  (skinned.fx) and "phase" (shared.fx, render states only); DrawPass() a
//  pass drawing the buckets of aliases.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "gfx2/nd3d9server.h"
#include "kernel/ndefaultloghandler.h"
#include "kernel/nkernelserver.h"
#include "platform/gfx/null/nulldevice.h"
#include "scene/nsceneserver.h"
#include "support/ostrel2/engineworld.h"
#include "support/testenv.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace enginescene
{
struct Options
{
    engineworld::DeviceKind device = engineworld::DeviceKind::Null;
    int width = 64;
    int height = 48;
    /// llvmpipe's threads on GL (0: the world's one, for the same pixels)
    int glThreads = 0;
    /// a subclass of the scene server's standard class, registered by the
    /// package
    const char* sceneClass = nullptr;
    void (*package)(nKernelServer*) = nullptr;
};

/// the passes in the section "default" of a render path of the engine's
/// effects
inline std::string RenderPath(const std::string& passes)
{
    return "<?xml version=\"1.0\"?>\n"
           "<RenderPath name=\"bench\" shaderPath=\"" +
           testenv::SourceDir() +
           "/data/shaders\">\n"
           "  <Shaders>\n"
           "    <Shader name=\"solid\" file=\"shaders:shape.fx\"/>\n"
           "    <Shader name=\"alpha\" file=\"shaders:additive.fx\"/>\n"
           "    <Shader name=\"skinned\" file=\"shaders:skinned.fx\"/>\n"
           "    <Shader name=\"phase\" file=\"shaders:shared.fx\"/>\n"
           "  </Shaders>\n"
           "  <Section name=\"default\">\n" +
           passes + "\n  </Section>\n</RenderPath>\n";
}

/// a log handler that prints nothing
class QuietLog : public nDefaultLogHandler
{
public:
    void Print(const char*, va_list) override {}
};

/// a pass that clears and draws the buckets of the aliases, unlit, in one
/// phase
inline std::string DrawPass(std::initializer_list<const char*> aliases)
{
    std::string pass = "    <Pass name=\"draw\" clearColor=\"0 0 0 1\" clearDepth=\"1\">\n"
                       "      <Phase name=\"opaque\" shader=\"phase\" sort=\"FrontToBack\" lightMode=\"Off\">\n";
    for (const char* alias : aliases)
    {
        pass += std::string("        <Sequence shader=\"") + alias + "\"/>\n";
    }
    return pass + "      </Phase>\n    </Pass>";
}

class World
{
public:
    explicit World(std::initializer_list<nServerTable::Slot> slots, const Options& options = Options())
    {
        this->world.SetDevice(options.device);
        this->world.SetDisplaySize(options.width, options.height);
        if (options.package)
        {
            this->world.AddClasses(options.package);
        }
        if (options.sceneClass)
        {
            this->world.SetServerClass(nServerTable::Scene, options.sceneClass);
        }
        this->world.Start(slots);
        if (options.glThreads > 0)
        {
            setenv("LP_NUM_THREADS", std::to_string(options.glThreads).c_str(), 1);
        }
        this->ks = this->world.Kernel();
        // the world kept what the start printed; from here on nothing is kept
        this->ks->SetLogHandler(&this->quiet);
        this->gfx = this->world.Gfx();
        this->scene = this->world.Scene();
        this->dir = this->world.MakeDir("bench");
        nFileServer2::Instance()->SetAssign("bench", (this->dir + "/").c_str());
    }
    ~World()
    {
        this->world.Stop();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// opens the display (the scene server opens it itself)
    void OpenDisplay()
    {
        Check(this->world.OpenDisplay(), "the display does not open");
        this->Quieten();
    }
    /// opens the scene server on the render path
    void OpenScene(const std::string& renderPath)
    {
        Check(this->world.OpenScene(renderPath), "the scene does not open");
        this->Quieten();
    }
    /// writes a file of the benchmark; its path
    std::string File(const std::string& name, const std::string& contents) const
    {
        const std::string path = this->dir + "/" + name;
        Check(testenv::WriteFile(path, contents), "a benchmark file cannot be written");
        return path;
    }
    /// the null device (null on GL)
    platform::gfx::NullDevice* NullDevice() const { return this->world.NullDevice(); }

    engineworld::World world;
    nKernelServer* ks = nullptr;
    nD3D9Server* gfx = nullptr;
    nSceneServer* scene = nullptr;
    std::string dir;

private:
    static void Check(bool ok, const char* what)
    {
        if (!ok)
        {
            fprintf(stderr, "benchmark world: %s\n", what);
            abort();
        }
    }
    /// the null device records no text
    void Quieten()
    {
        if (platform::gfx::NullDevice* device = this->world.NullDevice())
        {
            device->SetRecording(false);
        }
    }

    QuietLog quiet;
};

/// the world with the gfx server's display open at 1024 x 768
class Display : public World
{
public:
    explicit Display(engineworld::DeviceKind device, int glThreads = 0)
        : World({nServerTable::Gfx}, DisplayOptions(device, glThreads))
    {
        this->OpenDisplay();
    }

private:
    static Options DisplayOptions(engineworld::DeviceKind device, int glThreads)
    {
        Options options;
        options.device = device;
        options.width = 1024;
        options.height = 768;
        options.glThreads = glThreads;
        return options;
    }
};
}
#endif

#ifndef BENCH_SUPPORT_ENGINESCENE_H
#define BENCH_SUPPORT_ENGINESCENE_H
//------------------------------------------------------------------------------
//  The engine scene the scene benchmarks draw through: a quiet kernel with
//  the benchmark's packages, the resource, variable, animation, gfx (the
//  benchmark's own class, drawing nothing), shadow and scene servers, and
//  the scene server open on the benchmark's render path. Its temporary
//  folder takes the benchmark's other files and goes with the scene.
//------------------------------------------------------------------------------
#include "kernel/ndefaultloghandler.h"
#include "kernel/nkernelserver.h"
#include "scene/nsceneserver.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace enginescene
{
class QuietLog : public nDefaultLogHandler
{
public:
    void Print(const char*, va_list) override {}
};

class World
{
public:
    World(void (*packages)(nKernelServer*), const char* gfxClass, const char* sceneClass, const char* renderPath)
    {
        this->ks = new nKernelServer;
        this->ks->AddPackage(packages);
        this->ks->SetLogHandler(&this->log);
        this->ks->New("nresourceserver", "/sys/servers/resource");
        this->ks->New("nvariableserver", "/sys/servers/variable");
        this->ks->New("nanimationserver", "/sys/servers/anim");
        this->ks->New(gfxClass, "/sys/servers/gfx");
        this->ks->New("nshadowserver2", "/sys/servers/shadow");
        this->scene = static_cast<nSceneServer*>(this->ks->New(sceneClass, "/sys/servers/scene"));
        char dirTemplate[] = "/tmp/scenebenchXXXXXX";
        this->dir = mkdtemp(dirTemplate) ? dirTemplate : "/tmp";
        this->scene->SetRenderPathFilename(this->File("renderpath.xml", renderPath).c_str());
        this->scene->Open();
    }
    ~World()
    {
        this->scene->Close();
        this->ks->SetLogHandler(nullptr);
        delete this->ks;
        for (const std::string& file : this->files)
        {
            unlink(file.c_str());
        }
        rmdir(this->dir.c_str());
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// writes a file of the benchmark into the scene's folder; its path
    std::string File(const std::string& name, const std::string& text)
    {
        const std::string path = this->dir + "/" + name;
        FILE* f = fopen(path.c_str(), "w");
        if (f)
        {
            fputs(text.c_str(), f);
            fclose(f);
        }
        this->files.push_back(path);
        return path;
    }

    nKernelServer* ks;
    nSceneServer* scene;

private:
    QuietLog log;
    std::string dir;
    std::vector<std::string> files;
};
}
#endif

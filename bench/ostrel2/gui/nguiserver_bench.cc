//------------------------------------------------------------------------------
//  A HUD frame: 62 widgets in the user root window (40 labels on two
//  textures in three colours, 20 text labels whose texts change every
//  frame, two colour labels whose colours change every frame), one mouse
//  move and a click; the GUI's Trigger and Render on a gfx double that
//  keeps vertices in memory and counts its draws, and the heap allocations
//  of a frame.
//------------------------------------------------------------------------------
#include "audio3/directsoundpackage.h"
#include "gfx2/direct3d9package.h"
#include "gfx2/nfont2.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nshader2.h"
#include "gfx2/ntexture2.h"
#include "gui/guipackage.h"
#include "gui/nguicolorlabel.h"
#include "gui/nguilabel.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "gui/nguitextlabel.h"
#include "input/directinput8package.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
#include "resource/nresourceserver.h"
#include "script/nscriptserver.h"
#include "support/heapcount.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

class nBenchGfxServer : public nGfxServer2
{
public:
    nBenchGfxServer()
    {
        this->mode.SetWidth(1024);
        this->mode.SetHeight(768);
    }
    nMesh2* NewMesh(const nString& name) override { return New<nMesh2>("nbenchmesh", name, nResource::Mesh); }
    nTexture2* NewTexture(const nString& name) override
    {
        return New<nTexture2>("nbenchtexture", name, nResource::Texture);
    }
    nShader2* NewShader(const nString& name) override { return New<nShader2>("nbenchshader", name, nResource::Shader); }
    nFont2* NewFont(const nString& name, const nFontDesc& desc) override
    {
        nFont2* font = New<nFont2>("nbenchfont", name, nResource::Font);
        font->SetFontDesc(desc);
        return font;
    }
    void SetDisplayMode(const nDisplayMode2& m) override { this->mode = m; }
    const nDisplayMode2& GetDisplayMode() const override { return this->mode; }
    void DrawNS(PrimitiveType) override { this->draws++; }
    void Text(const nString&, const vector4&, const rectangle&, uint, bool) override { this->texts++; }

    nDisplayMode2 mode;
    int draws = 0;
    int texts = 0;

private:
    template <class T> T* New(const char* cl, const nString& name, nResource::Type type)
    {
        return static_cast<T*>(this->refResource->NewResource(cl, name, type));
    }
};

/// loads at once; the mesh keeps its vertices in memory
template <class BASE> class nBenchResource : public BASE
{
protected:
    ~nBenchResource() override
    {
        if (this->IsLoaded())
        {
            this->Unload();
        }
    }
    bool LoadResource() override
    {
        this->SetState(nResource::Valid);
        return true;
    }
    void UnloadResource() override { this->SetState(nResource::Unloaded); }
};

class nBenchMesh : public nBenchResource<nMesh2>
{
public:
    float* LockVertices() override
    {
        this->vertices.resize(size_t(this->GetNumVertices() * this->GetVertexWidth()));
        return this->vertices.data();
    }
    std::vector<float> vertices;
};

class nBenchTexture : public nBenchResource<nTexture2>
{
protected:
    bool LoadResource() override
    {
        this->SetWidth(256);
        this->SetHeight(256);
        return nBenchResource<nTexture2>::LoadResource();
    }
};

class nBenchShader : public nBenchResource<nShader2>
{
public:
    bool IsParameterUsed(nShaderState::Param) override { return true; }
    int Begin(bool) override { return 1; }
};

class nBenchFont : public nBenchResource<nFont2>
{
};

N_IMPLEMENT_CLASS(nBenchGfxServer, "ngfxserver2")
N_IMPLEMENT_CLASS(nBenchMesh, "nmesh2")
N_IMPLEMENT_CLASS(nBenchTexture, "ntexture2")
N_IMPLEMENT_CLASS(nBenchShader, "nshader2")
N_IMPLEMENT_CLASS(nBenchFont, "nfont2")

namespace
{
void BenchPackage(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    DirectInput8Package(ks);
    DirectSoundPackage(ks);
    GuiPackage(ks);
    N_ADD_MODULE(ks, "nbenchgfxserver", nBenchGfxServer);
    N_ADD_MODULE(ks, "nbenchmesh", nBenchMesh);
    N_ADD_MODULE(ks, "nbenchtexture", nBenchTexture);
    N_ADD_MODULE(ks, "nbenchshader", nBenchShader);
    N_ADD_MODULE(ks, "nbenchfont", nBenchFont);
}
}

static void BM_HudFrame(benchmark::State& state)
{
    nKernelServer ks;
    ks.AddPackage(BenchPackage);
    ks.New("nresourceserver", "/sys/servers/resource");
    nBenchGfxServer* gfx = static_cast<nBenchGfxServer*>(ks.New("nbenchgfxserver", "/sys/servers/gfx"));
    nInputServer* input = static_cast<nInputServer*>(ks.New("ninputserver", "/sys/servers/input"));
    nScriptServer* script = static_cast<nScriptServer*>(ks.New("ntclserver", "/sys/servers/script"));
    nString result;
    script->Run("proc OnGuiServerOpen {} {}\nproc OnGuiServerClose {} {}", result);
    nGuiServer* gui = static_cast<nGuiServer*>(ks.New("nguiserver", "/sys/servers/gui"));
    gui->Open();

    nGuiSkin* skin = gui->NewSkin("hud");
    const char* colours[] = {"white", "red", "green"};
    for (int i = 0; i < 3; i++)
    {
        const vector4 c(i == 1 ? 1.0f : 0.5f, i == 2 ? 1.0f : 0.5f, 0.5f, 1.0f);
        skin->AddBrush(colours[i], "tex:hud_a.png", vector2(16.0f * float(i), 0.0f), vector2(16.0f, 16.0f), c);
        skin->AddBrush((std::string(colours[i]) + "_b").c_str(), "tex:hud_b.png", vector2(0.0f, 0.0f),
                       vector2(32.0f, 32.0f), c);
    }
    gui->SetSkin(skin);

    std::vector<nGuiTextLabel*> texts;
    for (int i = 0; i < 60; i++)
    {
        const std::string path = "/res/gui/UserRootWindow/w" + std::to_string(i);
        const float x = float(i % 10) * 0.1f;
        const float y = float(i / 10) * 0.15f;
        const rectangle r(x, y, x + 0.09f, y + 0.1f);
        if (i % 3 == 2)
        {
            nGuiTextLabel* t = static_cast<nGuiTextLabel*>(ks.New("nguitextlabel", path.c_str()));
            t->SetRect(r);
            texts.push_back(t);
        }
        else
        {
            nGuiLabel* l = static_cast<nGuiLabel*>(ks.New("nguilabel", path.c_str()));
            l->SetRect(r);
            const std::string brush = std::string(colours[i % 3]) + ((i / 10) % 2 ? "_b" : "");
            l->SetDefaultBrush(brush.c_str());
        }
    }

    std::vector<nGuiColorLabel*> health;
    for (const char* name : {"playerHealth", "enemyHealth"})
    {
        const std::string path = std::string("/res/gui/UserRootWindow/") + name;
        nGuiColorLabel* label = static_cast<nGuiColorLabel*>(ks.New("nguicolorlabel", path.c_str()));
        label->SetRect(rectangle(0.1f, 0.9f, 0.4f, 0.95f));
        label->SetTextureName(name);
        label->Show();
        health.push_back(label);
    }

    double time = 10.0;
    int frame = 0;
    gfx->draws = 0;
    gfx->texts = 0;
    long allocations = 0;
    for (auto _ : state)
    {
        // the input server's events are the harness's, not the GUI's
        nInputEvent* move = input->NewEvent();
        move->SetType(nInputEvent::MouseMove);
        move->SetDeviceId(nInputEvent::Mouse);
        move->SetRelPos(float(frame % 100) * 0.01f, 0.5f);
        input->LinkEvent(move);
        nInputEvent* press = input->NewEvent();
        press->SetType(nInputEvent::ButtonDown);
        press->SetDeviceId(nInputEvent::Mouse);
        press->SetRelPos(0.55f, 0.5f);
        input->LinkEvent(press);

        const long allocationsBefore = heapcount::Allocations().load();
        for (size_t i = 0; i < texts.size(); i++)
        {
            nString text;
            text.Format("%d", (frame * 7 + int(i)) % 1000);
            texts[i]->SetText(text.Get());
        }
        for (nGuiColorLabel* label : health)
        {
            label->SetColor(vector4(1.0f, float(frame % 100) * 0.01f, 0.0f, 1.0f));
        }
        gui->SetTime(time += 0.016);
        gui->Trigger();
        input->FlushEvents();
        gui->Render();
        allocations += heapcount::Allocations().load() - allocationsBefore;
        frame++;
    }
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    state.counters["draws/frame"] = double(gfx->draws) / double(state.iterations());
    state.counters["texts/frame"] = double(gfx->texts) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * 62);
    gui->Close();
}
BENCHMARK(BM_HudFrame);

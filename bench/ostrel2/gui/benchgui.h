#ifndef BENCH_OSTREL2_GUI_BENCHGUI_H
#define BENCH_OSTREL2_GUI_BENCHGUI_H
//------------------------------------------------------------------------------
//  The GUI the GUI benchmarks run: a kernel with the engine's packages, a
//  gfx server of the benchmark's own that keeps vertices in memory and
//  counts its draws and texts (its resources load at once), the resource,
//  input and Tcl script servers, and the GUI server open.
//------------------------------------------------------------------------------
#include "gfx2/nfont2.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nshader2.h"
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceserver.h"

#include <vector>

class nGuiServer;
class nInputServer;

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


namespace benchgui
{
/// the servers of a kernel made with the engine's and the benchmark's
/// classes; the GUI server is open
struct Gui
{
    /// the kernel must outlive the GUI's use
    explicit Gui(nKernelServer& ks);

    nBenchGfxServer* gfx = nullptr;
    nInputServer* input = nullptr;
    nGuiServer* gui = nullptr;
};

/// the engine's packages and the benchmark's classes
void Package(nKernelServer* ks);
}

#endif


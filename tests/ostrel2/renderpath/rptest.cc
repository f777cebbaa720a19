//------------------------------------------------------------------------------
//  Render path test doubles and fixture.
//------------------------------------------------------------------------------
#include "rptest.h"

#include "gfx2/direct3d9package.h"
#include "kernel/ostrel2package.h"
#include "resource/nresourceserver.h"

#include <cstdio>
#include <cstring>

N_IMPLEMENT_CLASS(nRpTestGfxServer, "ngfxserver2")
N_IMPLEMENT_CLASS(nRpTestShader, "nshader2")
N_IMPLEMENT_CLASS(nRpTestTexture, "ntexture2")
N_IMPLEMENT_CLASS(nRpTestMesh, "nmesh2")
N_IMPLEMENT_CLASS(nRpTestGui, "nroot")

namespace
{
void RpTestPackage(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    N_ADD_MODULE(ks, "nrptestgfxserver", nRpTestGfxServer);
    N_ADD_MODULE(ks, "nrptestshader", nRpTestShader);
    N_ADD_MODULE(ks, "nrptesttexture", nRpTestTexture);
    N_ADD_MODULE(ks, "nrptestmesh", nRpTestMesh);
    N_ADD_MODULE(ks, "nrptestgui", nRpTestGui);
}

std::string Number(float f)
{
    char buf[32];
    snprintf(buf, sizeof(buf), "%g", double(f));
    return buf;
}

std::string ArgText(const nShaderArg& arg)
{
    switch (arg.GetType())
    {
    case nShaderState::Bool:
        return arg.GetBool() ? "true" : "false";
    case nShaderState::Int:
        return std::to_string(arg.GetInt());
    case nShaderState::Float:
        return Number(arg.GetFloat());
    case nShaderState::Float4:
    {
        const vector4 v = arg.GetVector4();
        return "(" + Number(v.x) + " " + Number(v.y) + " " + Number(v.z) + " " + Number(v.w) + ")";
    }
    case nShaderState::Texture:
        return arg.GetTexture() ? arg.GetTexture()->GetFilename().Get() : "none";
    default:
        return "?";
    }
}
}

std::vector<std::string>& RpLog()
{
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> RpLogLines(const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : RpLog())
    {
        if (0 == line.compare(0, prefix.size(), prefix))
        {
            lines.push_back(line);
        }
    }
    return lines;
}

//------------------------------------------------------------------------------
nRpTestGfxServer::nRpTestGfxServer()
{
    this->displayMode.SetWidth(1024);
    this->displayMode.SetHeight(768);
}

nMesh2* nRpTestGfxServer::NewMesh(const nString& rsrcName)
{
    RpLog().push_back(std::string("NewMesh ") + rsrcName.Get());
    return static_cast<nMesh2*>(this->refResource->NewResource("nrptestmesh", rsrcName, nResource::Mesh));
}

nTexture2* nRpTestGfxServer::NewTexture(const nString& rsrcName)
{
    RpLog().push_back(std::string("NewTexture ") + rsrcName.Get());
    return static_cast<nTexture2*>(this->refResource->NewResource("nrptesttexture", rsrcName, nResource::Texture));
}

nShader2* nRpTestGfxServer::NewShader(const nString& rsrcName)
{
    RpLog().push_back(std::string("NewShader ") + rsrcName.Get());
    return static_cast<nShader2*>(this->refResource->NewResource("nrptestshader", rsrcName, nResource::Shader));
}

nTexture2* nRpTestGfxServer::NewRenderTarget(const nString& rsrcName, int width, int height, int format,
                                             int usageFlags)
{
    RpLog().push_back(std::string("NewRenderTarget ") + rsrcName.Get() + " " + std::to_string(width) + "x" +
                      std::to_string(height) + " format " + std::to_string(format) + " usage " +
                      std::to_string(usageFlags));
    nTexture2* tex =
        static_cast<nTexture2*>(this->refResource->NewResource("nrptesttexture", rsrcName, nResource::Texture));
    if (!tex->IsLoaded())
    {
        tex->SetWidth(width);
        tex->SetHeight(height);
        tex->SetFormat(nTexture2::Format(format));
        tex->SetUsage(usageFlags);
        tex->SetType(nTexture2::TEXTURE_2D);
        tex->SetDepth(1);
        tex->Load();
    }
    return tex;
}

void nRpTestGfxServer::SetRenderTarget(int index, nTexture2* t)
{
    std::string what = t ? t->GetName() : (0 == index ? "back buffer" : "none");
    RpLog().push_back("SetRenderTarget " + std::to_string(index) + " " + what);
    nGfxServer2::SetRenderTarget(index, t);
}

bool nRpTestGfxServer::BeginScene()
{
    RpLog().push_back("BeginScene");
    n_assert(!this->inBeginScene);
    this->inBeginScene = this->beginSceneResult;
    return this->beginSceneResult;
}

void nRpTestGfxServer::EndScene()
{
    RpLog().push_back("EndScene");
    n_assert(this->inBeginScene);
    this->inBeginScene = false;
}

void nRpTestGfxServer::Clear(int bufferTypes, float red, float green, float blue, float alpha, float z, int stencil)
{
    RpLog().push_back("Clear " + std::to_string(bufferTypes) + " " + Number(red) + " " + Number(green) + " " +
                      Number(blue) + " " + Number(alpha) + " " + Number(z) + " " + std::to_string(stencil));
}

void nRpTestGfxServer::SetShader(nShader2* shader)
{
    RpLog().push_back(std::string("SetShader ") + (shader ? shader->GetFilename().Get() : "none"));
    nGfxServer2::SetShader(shader);
}

void nRpTestGfxServer::DrawIndexedNS(PrimitiveType primType)
{
    RpLog().push_back("DrawIndexedNS " + std::to_string(primType) + " v " + std::to_string(this->vertexRangeFirst) +
                      " " + std::to_string(this->vertexRangeNum) + " i " + std::to_string(this->indexRangeFirst) +
                      " " + std::to_string(this->indexRangeNum));
}

//------------------------------------------------------------------------------
nRpTestShader::~nRpTestShader()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nRpTestShader::LoadResource()
{
    if (strstr(this->GetFilename().Get(), "missing"))
    {
        return false;
    }
    this->SetState(Valid);
    return true;
}

void nRpTestShader::UnloadResource()
{
    this->SetState(Unloaded);
}

void nRpTestShader::Note(const std::string& text)
{
    RpLog().push_back(std::string(this->GetFilename().Get()) + ": " + text);
}

bool nRpTestShader::SetTechnique(const char* t)
{
    this->Note(std::string("SetTechnique ") + t);
    return true;
}

void nRpTestShader::SetParams(const nShaderParams& params)
{
    std::string text = "SetParams";
    for (int i = 0; i < params.GetNumValidParams(); i++)
    {
        text += std::string(" ") + nShaderState::ParamToString(params.GetParamByIndex(i)) + "=" +
                ArgText(params.GetArgByIndex(i));
    }
    this->Note(text);
}

int nRpTestShader::Begin(bool saveState)
{
    this->Note(saveState ? "Begin save" : "Begin nosave");
    return this->numPasses;
}

void nRpTestShader::BeginPass(int pass)
{
    this->Note("BeginPass " + std::to_string(pass));
}

void nRpTestShader::EndPass()
{
    this->Note("EndPass");
}

void nRpTestShader::End()
{
    this->Note("End");
}

//------------------------------------------------------------------------------
nRpTestTexture::~nRpTestTexture()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nRpTestTexture::LoadResource()
{
    if (strstr(this->GetFilename().Get(), "missing"))
    {
        return false;
    }
    this->SetState(Valid);
    return true;
}

void nRpTestTexture::UnloadResource()
{
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
nRpTestMesh::~nRpTestMesh()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nRpTestMesh::LoadResource()
{
    this->vertices.assign(size_t(this->numVertices * this->vertexWidth), 0.0f);
    this->indices.assign(size_t(this->numIndices), 0);
    this->SetState(Empty);
    return true;
}

void nRpTestMesh::UnloadResource()
{
    this->vertices.clear();
    this->indices.clear();
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
void nRpTestGui::Render()
{
    RpLog().push_back("gui Render");
}

//------------------------------------------------------------------------------
void RenderPathTest::SetUp()
{
    RpLog().clear();
    this->ks = new nKernelServer;
    this->ks->AddPackage(RpTestPackage);
    this->ks->New("nresourceserver", "/sys/servers/resource");
    this->ks->New("nvariableserver", "/sys/servers/variable");
    this->gfx = static_cast<nRpTestGfxServer*>(this->ks->New("nrptestgfxserver", "/sys/servers/gfx"));
    this->gfx->BeginFrame();
    this->dir = testenv::MakeTempDir("renderpath") + "/";
}

void RenderPathTest::TearDown()
{
    delete this->ks;
    RpLog().clear();
}

std::string RenderPathTest::FixturePath(const char* name)
{
    return testenv::SourceDir() + "/tests/ostrel2/renderpath/fixtures/" + name;
}

std::string RenderPathTest::WriteFile(const std::string& text)
{
    static int counter = 0;
    const std::string path = this->dir + "rp" + std::to_string(++counter) + ".xml";
    EXPECT_TRUE(testenv::WriteFile(path, text));
    return path;
}

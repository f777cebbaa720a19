//------------------------------------------------------------------------------
//  GUI test doubles and fixture.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "audio3/directsoundpackage.h"
#include "audio3/nsound3.h"
#include "gfx2/direct3d9package.h"
#include "gfx2/nfontdesc.h"
#include "gui/guipackage.h"
#include "input/directinput8package.h"
#include "kernel/ostrel2package.h"
#include "resource/nresourceserver.h"
#include "script/nscriptserver.h"

#include <cmath>
#include <cstdio>
#include <cstring>

N_IMPLEMENT_CLASS(nGuiTestGfxServer, "ngfxserver2")
N_IMPLEMENT_CLASS(nGuiTestShader, "nshader2")
N_IMPLEMENT_CLASS(nGuiTestTexture, "ntexture2")
N_IMPLEMENT_CLASS(nGuiTestMesh, "nmesh2")
N_IMPLEMENT_CLASS(nGuiTestFont, "nfont2")
N_IMPLEMENT_CLASS(nGuiTestAudioServer, "naudioserver3")
N_IMPLEMENT_CLASS(nGuiTestListener, "nguiwidget")
N_IMPLEMENT_CLASS(nGuiTestButton, "nguiwidget")

int nGuiTestShader::numPasses = 1;
bool nGuiTestShader::failLoad = false;

namespace
{
void GuiTestPackage(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    DirectInput8Package(ks);
    DirectSoundPackage(ks);
    GuiPackage(ks);
    N_ADD_MODULE(ks, "nguitestgfxserver", nGuiTestGfxServer);
    N_ADD_MODULE(ks, "nguitestshader", nGuiTestShader);
    N_ADD_MODULE(ks, "nguitesttexture", nGuiTestTexture);
    N_ADD_MODULE(ks, "nguitestmesh", nGuiTestMesh);
    N_ADD_MODULE(ks, "nguitestfont", nGuiTestFont);
    N_ADD_MODULE(ks, "nguitestaudioserver", nGuiTestAudioServer);
    N_ADD_MODULE(ks, "nguitestlistener", nGuiTestListener);
    N_ADD_MODULE(ks, "nguitestbutton", nGuiTestButton);
}

void Note(const std::string& line)
{
    GuiLog().push_back(line);
}

bool Missing(nResource* r)
{
    return nullptr != strstr(r->GetFilename().Get(), "missing");
}
}

std::vector<std::string>& GuiLog()
{
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> GuiLogLines(const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : GuiLog())
    {
        if (0 == line.compare(0, prefix.size(), prefix))
        {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string Num(double f)
{
    char buf[32];
    snprintf(buf, sizeof(buf), "%g", f);
    return buf;
}

rectangle DrawnRect(const std::vector<float>& draw, int quad)
{
    // vertices 0 and 2 of a quad are its top-left and bottom-right corners,
    // moved by half a pixel
    const float* tl = draw.data() + quad * 6 * 8;
    const float* br = tl + 2 * 8;
    const float hx = 0.5f / 1024.0f;
    const float hy = 0.5f / 768.0f;
    return rectangle(tl[0] + 0.5f + hx, 0.5f + hy - tl[1], br[0] + 0.5f + hx, 0.5f + hy - br[1]);
}

rectangle DrawnUv(const std::vector<float>& draw, int quad)
{
    const float* tl = draw.data() + quad * 6 * 8;
    const float* br = tl + 2 * 8;
    return rectangle(tl[6], 1.0f - br[7], br[6], 1.0f - tl[7]);
}

::testing::AssertionResult RectNear(const rectangle& expected, const rectangle& actual)
{
    const float e[] = {expected.v0.x, expected.v0.y, expected.v1.x, expected.v1.y};
    const float a[] = {actual.v0.x, actual.v0.y, actual.v1.x, actual.v1.y};
    for (int i = 0; i < 4; i++)
    {
        if (fabsf(e[i] - a[i]) > 1e-5f)
        {
            return ::testing::AssertionFailure() << "expected " << e[0] << " " << e[1] << " " << e[2] << " " << e[3]
                                                 << ", got " << a[0] << " " << a[1] << " " << a[2] << " " << a[3];
        }
    }
    return ::testing::AssertionSuccess();
}

//------------------------------------------------------------------------------
nGuiTestGfxServer::nGuiTestGfxServer()
{
    this->displayMode.SetWidth(1024);
    this->displayMode.SetHeight(768);
}

nMesh2* nGuiTestGfxServer::NewMesh(const nString& rsrcName)
{
    return static_cast<nMesh2*>(this->refResource->NewResource("nguitestmesh", rsrcName, nResource::Mesh));
}

nTexture2* nGuiTestGfxServer::NewTexture(const nString& rsrcName)
{
    return static_cast<nTexture2*>(this->refResource->NewResource("nguitesttexture", rsrcName, nResource::Texture));
}

nShader2* nGuiTestGfxServer::NewShader(const nString& rsrcName)
{
    return static_cast<nShader2*>(this->refResource->NewResource("nguitestshader", rsrcName, nResource::Shader));
}

nFont2* nGuiTestGfxServer::NewFont(const nString& rsrcName, const nFontDesc& fontDesc)
{
    nFont2* font = static_cast<nFont2*>(this->refResource->NewResource("nguitestfont", rsrcName, nResource::Font));
    font->SetFontDesc(fontDesc);
    return font;
}

nTexture2* nGuiTestGfxServer::NewRenderTarget(const nString& rsrcName, int width, int height, int format,
                                              int usageFlags)
{
    nTexture2* tex =
        static_cast<nTexture2*>(this->refResource->NewResource("nguitesttexture", rsrcName, nResource::Texture));
    tex->SetWidth(width);
    tex->SetHeight(height);
    tex->SetFormat(nTexture2::Format(format));
    tex->SetUsage(usageFlags);
    tex->SetFilename(nString("rendertarget"));
    tex->Load();
    return tex;
}

void nGuiTestGfxServer::SetShader(nShader2* shader)
{
    Note(std::string("SetShader ") + (shader ? shader->GetFilename().Get() : "none"));
    nGfxServer2::SetShader(shader);
}

void nGuiTestGfxServer::DrawNS(PrimitiveType primType)
{
    EXPECT_EQ(TriangleList, primType);
    Note("Draw " + std::to_string(this->vertexRangeNum));
    nGuiTestMesh* mesh = static_cast<nGuiTestMesh*>(this->GetMesh());
    const float* v = mesh->vertices.data() + this->vertexRangeFirst * 8;
    this->draws.emplace_back(v, v + this->vertexRangeNum * 8);
    this->drawModels.push_back(this->GetTransform(Model));
}

void nGuiTestGfxServer::Text(const nString& text, const vector4& color, const rectangle& rect, uint flags,
                             bool immediate)
{
    EXPECT_TRUE(immediate);
    nFont2* font = this->GetFont();
    Note(std::string("Text ") + text.Get() + "|" + Num(color.x) + " " + Num(color.y) + " " + Num(color.z) + " " +
         Num(color.w) + "|" + Num(rect.v0.x) + " " + Num(rect.v0.y) + " " + Num(rect.v1.x) + " " +
         Num(rect.v1.y) + "|" + std::to_string(flags) + "|" + (font ? font->GetName() : "none"));
}

vector2 nGuiTestGfxServer::GetTextExtent(const nString& text)
{
    return vector2(0.01f * float(text.Length()), 0.02f);
}

//------------------------------------------------------------------------------
nGuiTestShader::~nGuiTestShader()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nGuiTestShader::LoadResource()
{
    if (Missing(this) || failLoad)
    {
        return false;
    }
    this->SetState(Valid);
    return true;
}

void nGuiTestShader::UnloadResource()
{
    this->SetState(Unloaded);
}

bool nGuiTestShader::IsParameterUsed(nShaderState::Param p)
{
    return (nShaderState::DiffMap0 == p) || (nShaderState::MatDiffuse == p);
}

void nGuiTestShader::SetTexture(nShaderState::Param p, nTexture2* tex)
{
    EXPECT_EQ(nShaderState::DiffMap0, p);
    Note(std::string("DiffMap0 ") + (tex ? tex->GetFilename().Get() : "none"));
}

void nGuiTestShader::SetVector4(nShaderState::Param p, const vector4& v)
{
    EXPECT_EQ(nShaderState::MatDiffuse, p);
    Note("MatDiffuse " + Num(v.x) + " " + Num(v.y) + " " + Num(v.z) + " " + Num(v.w));
}

int nGuiTestShader::Begin(bool saveState)
{
    EXPECT_FALSE(saveState);
    Note("Begin");
    return numPasses;
}

void nGuiTestShader::BeginPass(int pass)
{
    Note("BeginPass " + std::to_string(pass));
}

void nGuiTestShader::EndPass()
{
    Note("EndPass");
}

void nGuiTestShader::End()
{
    Note("End");
}

//------------------------------------------------------------------------------
nGuiTestTexture::~nGuiTestTexture()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nGuiTestTexture::LoadResource()
{
    if (Missing(this))
    {
        return false;
    }
    const nString file = this->GetFilename();
    int w = 256;
    int h = 256;
    if (const char* underscore = strrchr(file.Get(), '_'))
    {
        sscanf(underscore + 1, "%dx%d", &w, &h);
    }
    if (0 == this->GetWidth())
    {
        this->SetWidth(w);
        this->SetHeight(h);
    }
    Note(std::string("Load ") + file.Get());
    this->SetState(Valid);
    return true;
}

void nGuiTestTexture::UnloadResource()
{
    Note(std::string("Unload ") + this->GetFilename().Get());
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
nGuiTestMesh::~nGuiTestMesh()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nGuiTestMesh::LoadResource()
{
    this->vertices.assign(size_t(this->numVertices * this->vertexWidth), 0.0f);
    this->SetState(Empty);
    return true;
}

void nGuiTestMesh::UnloadResource()
{
    this->vertices.clear();
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
nGuiTestFont::~nGuiTestFont()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nGuiTestFont::LoadResource()
{
    this->SetState(Valid);
    return true;
}

void nGuiTestFont::UnloadResource()
{
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
nSound3* nGuiTestAudioServer::NewSound()
{
    return static_cast<nSound3*>(
        nResourceServer::Instance()->NewResource("nsound3", nString(), nResource::SoundInstance));
}

void nGuiTestAudioServer::StartSound(nSound3* s)
{
    // the frame check of every device server
    nAudioServer3::StartSound(s);
    Note(std::string("StartSound ") + s->GetFilename().Get());
}

//------------------------------------------------------------------------------
void nGuiTestListener::OnEvent(const nGuiEvent& event)
{
    if (!this->only.empty() && (!event.GetWidget() || (this->only != event.GetWidget()->GetName())))
    {
        return;
    }
    this->heard.push_back(std::string(nGuiEvent::TypeToString(event.GetType())) + " " +
                          (event.GetWidget() ? event.GetWidget()->GetName() : "(gone)"));
}

void nGuiTestListener::OnChar(uchar charCode)
{
    this->chars.push_back(charCode);
    nGuiWidget::OnChar(charCode);
}

std::string nGuiTestListener::Heard() const
{
    std::string all;
    for (const std::string& h : this->heard)
    {
        all += (all.empty() ? "" : " | ") + h;
    }
    return all;
}

bool nGuiTestButton::OnButtonDown(const vector2& mousePos)
{
    nGuiWidget::OnButtonDown(mousePos);
    if (this->Inside(mousePos))
    {
        this->presses++;
        return true;
    }
    return false;
}

//------------------------------------------------------------------------------
void GuiTest::SetUp()
{
    GuiLog().clear();
    nGuiTestShader::numPasses = 1;
    nGuiTestShader::failLoad = false;
    this->ks = new nKernelServer;
    this->log = new testenv::CaptureLog;
    this->ks->SetLogHandler(this->log);
    this->ks->AddPackage(GuiTestPackage);
    this->ks->New("nresourceserver", "/sys/servers/resource");
    this->gfx = static_cast<nGuiTestGfxServer*>(this->ks->New("nguitestgfxserver", "/sys/servers/gfx"));
    this->input = static_cast<nInputServer*>(this->ks->New("ninputserver", "/sys/servers/input"));
    this->ks->New("ntclserver", "/sys/servers/script");
    this->ks->New("nguitestaudioserver", "/sys/servers/audio");
    this->ks->GetTimeServer()->StopTime();
    this->SetClock(10.0);

    this->Tcl("proc OnGuiServerOpen {} {}\nproc OnGuiServerClose {} {}");
    this->gui = static_cast<nGuiServer*>(this->ks->New("nguiserver", "/sys/servers/gui"));
    this->gui->SetRootPath("/res/gui");
    this->gui->SetDisplaySize(1024, 768);
    this->gui->SetTime(10.0);
    ASSERT_TRUE(this->gui->Open());

    const vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
    const vector2 brushSize(16.0f, 16.0f);
    this->userSkin = this->gui->NewSkin("user");
    this->userSkin->AddBrush("white", "tex:gui_256x256.png", vector2(0.0f, 0.0f), brushSize, white);
    this->userSkin->AddBrush("red", "tex:gui_256x256.png", vector2(16.0f, 0.0f), brushSize,
                             vector4(1.0f, 0.0f, 0.0f, 1.0f));
    this->userSkin->AddBrush("pressed", "tex:gui_256x256.png", vector2(32.0f, 0.0f), brushSize, white);
    this->userSkin->AddBrush("highlight", "tex:gui_256x256.png", vector2(48.0f, 0.0f), brushSize, white);
    this->userSkin->AddBrush("disabled", "tex:gui_256x256.png", vector2(64.0f, 0.0f), brushSize, white);
    this->userSkin->AddBrush("other", "tex:other_128x64.png", vector2(0.0f, 0.0f), vector2(32.0f, 32.0f), white);
    this->gui->SetSkin(this->userSkin);
    this->systemSkin = this->gui->NewSkin("system");
    this->systemSkin->AddBrush("sysonly", "tex:sys_64x64.png", vector2(0.0f, 0.0f), brushSize, white);
    this->gui->SetSystemSkin(this->systemSkin);
    GuiLog().clear();
}

void GuiTest::TearDown()
{
    if (this->gui && this->gui->IsOpen())
    {
        this->gui->Close();
    }
    this->ks->SetLogHandler(nullptr);
    delete this->ks;
    delete this->log;
    GuiLog().clear();
}

std::string GuiTest::Tcl(const std::string& script)
{
    nString result;
    nScriptServer* server = static_cast<nScriptServer*>(this->ks->Lookup("/sys/servers/script"));
    EXPECT_TRUE(server->Run(script.c_str(), result)) << script << ": " << result.Get();
    return result.Get();
}

nInputEvent* GuiTest::Link(nInputEvent::Type type, int deviceId, int key, float x, float y)
{
    nInputEvent* e = this->input->NewEvent();
    e->SetType(type);
    e->SetDeviceId(deviceId);
    e->SetKey(key);
    e->SetRelPos(x, y);
    this->input->LinkEvent(e);
    return e;
}

void GuiTest::MoveMouse(float x, float y)
{
    this->Link(nInputEvent::MouseMove, nInputEvent::Mouse, 0, x, y);
}

void GuiTest::Press(float x, float y, int button)
{
    this->Link(nInputEvent::ButtonDown, nInputEvent::Mouse, button, x, y);
}

void GuiTest::Release(float x, float y, int button)
{
    this->Link(nInputEvent::ButtonUp, nInputEvent::Mouse, button, x, y);
}

void GuiTest::Frame(double guiTime)
{
    this->gui->SetTime(guiTime);
    this->gui->Trigger();
    this->input->FlushEvents();
}

void GuiTest::Render()
{
    GuiLog().clear();
    this->gfx->draws.clear();
    this->gfx->drawModels.clear();
    this->gui->Render();
}

nGuiWindow* GuiTest::UserRoot() const
{
    return static_cast<nGuiWindow*>(this->ks->Lookup("/res/gui/UserRootWindow"));
}

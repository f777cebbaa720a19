#ifndef TESTS_OSTREL2_GUI_GUITEST_H
#define TESTS_OSTREL2_GUI_GUITEST_H
//------------------------------------------------------------------------------
//  Recording doubles of the gfx server, its resources and the audio server
//  for GUI tests, and a fixture with an open GUI server.
//
//  Every call that matters lands in GuiLog() as one line:
//    "SetShader <file>", "Begin", "BeginPass <n>", "EndPass", "End",
//    "DiffMap0 <texture file>", "MatDiffuse <r> <g> <b> <a>",
//    "Draw <num vertices>", "Text <text>|<r> <g> <b> <a>|<x0> <y0> <x1> <y1>|<flags>|<font>",
//    "Load <texture file>", "Unload <texture file>", "StartSound <file>".
//  Textures named "..._<w>x<h>..." have that size (else 256 x 256); files
//  and shaders whose name holds "missing" fail to load. The gfx double keeps
//  the vertices of every draw.
//
//  The fixture's GUI: display 1024 x 768, skins "user" (current) and
//  "system" (the system skin) with the brushes listed in guitest.cc, the
//  fonts "GuiDefault" and "GuiSmall", the GUI time and the kernel clock
//  stopped at 10 s; the Tcl script server runs widget commands.
//------------------------------------------------------------------------------
#include "audio3/naudioserver3.h"
#include "gfx2/nfont2.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nshader2.h"
#include "gfx2/ntexture2.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "gui/nguiwidget.h"
#include "gui/nguiwindow.h"
#include "input/ninputevent.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "support/capturelog.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

std::vector<std::string>& GuiLog();
/// the log lines that start with the prefix
std::vector<std::string> GuiLogLines(const std::string& prefix);
/// "%g" of a float
std::string Num(double f);
/// the screen rectangle and the uv rectangle (as the brush gives it) of a
/// quad of a recorded draw, on the fixture's 1024 x 768 display
rectangle DrawnRect(const std::vector<float>& draw, int quad);
rectangle DrawnUv(const std::vector<float>& draw, int quad);
/// equal to 1e-5 in each coordinate; the failure shows both
::testing::AssertionResult RectNear(const rectangle& expected, const rectangle& actual);

class nGuiTestGfxServer : public nGfxServer2
{
public:
    nGuiTestGfxServer();

    nMesh2* NewMesh(const nString& rsrcName) override;
    nTexture2* NewTexture(const nString& rsrcName) override;
    nShader2* NewShader(const nString& rsrcName) override;
    nFont2* NewFont(const nString& rsrcName, const nFontDesc& fontDesc) override;
    nTexture2* NewRenderTarget(const nString& rsrcName, int width, int height, int format, int usageFlags) override;
    void SetDisplayMode(const nDisplayMode2& mode) override { this->displayMode = mode; }
    const nDisplayMode2& GetDisplayMode() const override { return this->displayMode; }
    void SetShader(nShader2* shader) override;
    void DrawNS(PrimitiveType primType) override;
    void Text(const nString& text, const vector4& color, const rectangle& rect, uint flags, bool immediate) override;
    /// 0.01 per character, 0.02 high
    vector2 GetTextExtent(const nString& text) override;

    nDisplayMode2 displayMode;
    /// the vertices of every draw, eight floats each
    std::vector<std::vector<float>> draws;
    /// the model transform at each draw
    std::vector<matrix44> drawModels;

protected:
    ~nGuiTestGfxServer() override {}
};

class nGuiTestShader : public nShader2
{
public:
    bool IsParameterUsed(nShaderState::Param p) override;
    void SetTexture(nShaderState::Param p, nTexture2* tex) override;
    void SetVector4(nShaderState::Param p, const vector4& val) override;
    int Begin(bool saveState) override;
    void BeginPass(int pass) override;
    void EndPass() override;
    void End() override;

    static int numPasses;
    /// loading fails while set
    static bool failLoad;

protected:
    ~nGuiTestShader() override;
    bool LoadResource() override;
    void UnloadResource() override;
};

class nGuiTestTexture : public nTexture2
{
protected:
    ~nGuiTestTexture() override;
    bool LoadResource() override;
    void UnloadResource() override;
};

/// a mesh in memory: the vertices exist while it is loaded
class nGuiTestMesh : public nMesh2
{
public:
    float* LockVertices() override { return this->vertices.data(); }

    std::vector<float> vertices;

protected:
    ~nGuiTestMesh() override;
    bool LoadResource() override;
    void UnloadResource() override;
};

class nGuiTestFont : public nFont2
{
protected:
    ~nGuiTestFont() override;
    bool LoadResource() override;
    void UnloadResource() override;
};

class nGuiTestAudioServer : public nAudioServer3
{
public:
    nSound3* NewSound() override;
    void StartSound(nSound3* s) override;

protected:
    ~nGuiTestAudioServer() override {}
};

/// a widget that keeps "<event type> <widget name>" of every event it hears
/// as a listener
class nGuiTestListener : public nGuiWidget
{
public:
    void OnEvent(const nGuiEvent& event) override;
    /// keeps the characters it gets
    void OnChar(uchar charCode) override;
    /// the events heard, joined by " | "
    std::string Heard() const;

    std::vector<std::string> heard;
    /// when set, only events raised by the widget of that name are kept
    std::string only;
    std::vector<int> chars;

protected:
    ~nGuiTestListener() override {}
};

/// a widget that takes a left press inside it, and counts them
class nGuiTestButton : public nGuiWidget
{
public:
    bool OnButtonDown(const vector2& mousePos) override;

    int presses = 0;

protected:
    ~nGuiTestButton() override {}
};

class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// runs a Tcl script and answers its result; a failure fails the test
    std::string Tcl(const std::string& script);
    /// a widget of the class at the path, with the rectangle
    template <class T> T* New(const char* className, const std::string& path, const rectangle& r)
    {
        T* w = static_cast<T*>(this->ks->New(className, path.c_str()));
        w->SetRect(r);
        return w;
    }
    /// links one event of the default mouse or keyboard
    nInputEvent* Link(nInputEvent::Type type, int deviceId, int key, float x = 0.0f, float y = 0.0f);
    void MoveMouse(float x, float y);
    void Press(float x, float y, int button = 0);
    void Release(float x, float y, int button = 0);
    /// the GUI frame at that GUI time: Trigger, then the events are gone
    void Frame(double guiTime);
    /// the GUI pass: the log is cleared first
    void Render();
    void SetClock(double t) { this->ks->GetTimeServer()->SetTime(t); }
    nGuiWindow* UserRoot() const;

    nKernelServer* ks = nullptr;
    testenv::CaptureLog* log = nullptr;
    nGuiTestGfxServer* gfx = nullptr;
    nInputServer* input = nullptr;
    nGuiServer* gui = nullptr;
    nGuiSkin* userSkin = nullptr;
    nGuiSkin* systemSkin = nullptr;
};

#endif

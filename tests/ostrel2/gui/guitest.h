#ifndef TESTS_OSTREL2_GUI_GUITEST_H
#define TESTS_OSTREL2_GUI_GUITEST_H
//------------------------------------------------------------------------------
//  The GUI on the engine world: the GUI server over the gfx double
//  (support/ostrel2/ntestgfxserver.h) on the null device, the display
//  1024 x 768 and open, and a recording double of the audio server.
//
//  Every call that matters lands in GuiLog() as one line:
//    "SetShader <file>", "Begin", "BeginPass <n>", "EndPass", "End",
//    "DiffMap0 <texture file>", "MatDiffuse <r> <g> <b> <a>",
//    "Draw <num vertices>", "Text <text>|<r> <g> <b> <a>|<x0> <y0> <x1> <y1>|<flags>|<font>",
//    "Load <texture file>", "Unload <texture file>", "StartSound <file>".
//  Text is 0.01 wide per character and 0.02 high. The textures
//  "tex:<name>_<w>x<h>.png" of TextureFiles() exist with that size (add a
//  name there, or call WriteTexture); other files do not load. Draws()
//  gives the vertices of every draw of the last Render().
//
//  The fixture's GUI: skins "user" (current) and "system" (the system
//  skin) with the brushes listed in guitest.cc, the fonts "GuiDefault"
//  and "GuiSmall", the GUI time and the kernel clock stopped at 10 s; the
//  Tcl script server runs widget commands.
//
//  The assigns the program defines are defined ("proj" an empty project
//  folder, "meshes" below it, "textures" the engine world's): a test whose
//  log says an assign is not defined fails, but for the "xxx:" a dir lister
//  lists before it is given its folder.
//------------------------------------------------------------------------------
#include "audio3/naudioserver3.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "gui/nguiwidget.h"
#include "gui/nguiwindow.h"
#include "input/ninputevent.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "support/capturelog.h"
#include "support/ostrel2/enginetest.h"
#include "support/ostrel2/ntestgfxserver.h"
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

class GuiTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// the textures the fixture writes: "<name>_<w>x<h>.png"
    static const std::vector<std::string>& TextureFiles();
    /// an image file of that size as "tex:<file>" (DDS content)
    void WriteTexture(const std::string& file, int w, int h);
    /// the vertices of every draw of the last Render(), eight floats each
    std::vector<std::vector<float>> Draws() const;
    /// the GUI's effect "shaders:gui.fx" becomes the text, in a shader
    /// folder of its own beside the shared parameters (no text: no file);
    /// it loads anew when the GUI next draws or opens
    void UseGuiEffect(const std::string& fx);
    /// the GUI's own effect with its pass twice
    static std::string TwoPassGuiEffect();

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
    /// the GUI pass in a frame of its own: the log is cleared first
    void Render();
    void SetClock(double t) { this->ks->GetTimeServer()->SetTime(t); }
    nGuiWindow* UserRoot() const;

    nKernelServer* ks = nullptr;
    testenv::CaptureLog* log = nullptr;
    nTestGfxServer* gfx = nullptr;
    std::string textureDir;
    nInputServer* input = nullptr;
    nGuiServer* gui = nullptr;
    nGuiSkin* userSkin = nullptr;
    nGuiSkin* systemSkin = nullptr;
};

#endif

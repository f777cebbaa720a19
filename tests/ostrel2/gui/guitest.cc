//------------------------------------------------------------------------------
//  GUI test doubles and fixture.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "audio3/nsound3.h"
#include "file/nfileserver2.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "platform/gfx/null/nulldevice.h"
#include "resource/nresourceserver.h"
#include "script/nscriptserver.h"

#include <cmath>
#include <cstdio>

// Registers each test double with the class it derives from.
N_IMPLEMENT_CLASS(nGuiTestAudioServer, "naudioserver3")
N_IMPLEMENT_CLASS(nGuiTestListener, "nguiwidget")
N_IMPLEMENT_CLASS(nGuiTestButton, "nguiwidget")

namespace
{
void GuiTestPackage(nKernelServer* ks)
{
    // The module names under which the doubles can be created. SetUp selects "nguitestaudioserver"
    // as the audio server class, and the dialog fixture creates "nguitestlistener" by name.
    N_ADD_MODULE(ks, "nguitestaudioserver", nGuiTestAudioServer);
    N_ADD_MODULE(ks, "nguitestlistener", nGuiTestListener);
    N_ADD_MODULE(ks, "nguitestbutton", nGuiTestButton);
}

void Note(const std::string& line)
{
    GuiLog().push_back(line);
}
}

std::vector<std::string>& GuiLog()
{
    // The GUI's notes go into the same list as the gfx double's, so a test sees both in call
    // order.
    return nTestGfxServer::Log();
}

std::vector<std::string> GuiLogLines(const std::string& prefix)
{
    return nTestGfxServer::LogLines(prefix);
}

std::string Num(double f)
{
    return nTestGfxServer::Num(f);
}

// Each vertex holds 8 floats and each quad 6 vertices. Positions are mapped back to screen
// fractions with y flipped, using the fixed 1024 x 768 size of the fixture display. For a screen x
// of 0.25, the vertex x is 0.25 - 0.5 - hx.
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
    // The UV pair is in floats 6 and 7 and v is flipped, so the top edge comes from the
    // bottom-right vertex's v.
    return rectangle(tl[6], 1.0f - br[7], br[6], 1.0f - tl[7]);
}

::testing::AssertionResult RectNear(const rectangle& expected, const rectangle& actual)
{
    const float e[] = {expected.v0.x, expected.v0.y, expected.v1.x, expected.v1.y};
    const float a[] = {actual.v0.x, actual.v0.y, actual.v1.x, actual.v1.y};
    for (int i = 0; i < 4; i++)
    {
        // Each of the four components may differ by 1e-5, and the failure message prints both
        // rectangles in full.
        if (fabsf(e[i] - a[i]) > 1e-5f)
        {
            return ::testing::AssertionFailure() << "expected " << e[0] << " " << e[1] << " " << e[2] << " " << e[3]
                                                 << ", got " << a[0] << " " << a[1] << " " << a[2] << " " << a[3];
        }
    }
    return ::testing::AssertionSuccess();
}

//------------------------------------------------------------------------------
nSound3* nGuiTestAudioServer::NewSound()
{
    // A sound instance resource with an empty name.
    return static_cast<nSound3*>(
        nResourceServer::Instance()->NewResource("nsound3", nString(), nResource::SoundInstance));
}

void nGuiTestAudioServer::StartSound(nSound3* s)
{
    // the frame check of every device server
    nAudioServer3::StartSound(s);
    // The note is written after the base start, naming the sound's file.
    Note(std::string("StartSound ") + s->GetFilename().Get());
}

//------------------------------------------------------------------------------
void nGuiTestListener::OnEvent(const nGuiEvent& event)
{
    // A non-empty `only` keeps only events of the widget with that name, and drops events that
    // have no widget.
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
    // The character is recorded first and then passed on to the widget's own handling.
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
    // The base handler runs for every press. A press is counted, and consumed by returning true,
    // only when it falls inside the button.
    nGuiWidget::OnButtonDown(mousePos);
    if (this->Inside(mousePos))
    {
        this->presses++;
        return true;
    }
    return false;
}

//------------------------------------------------------------------------------
const std::vector<std::string>& GuiTest::TextureFiles()
{
    // Each name carries its size after its last underscore, and SetUp parses that size to write
    // the file.
    static const std::vector<std::string> files = {"gui_256x256.png",     "other_128x64.png",  "sys_64x64.png",
                                                   "default_16x16.png",   "disabled_16x16.png",
                                                   "highlight_16x16.png", "pressed_16x16.png"};
    return files;
}

void GuiTest::WriteTexture(const std::string& file, int w, int h)
{
    namespace d3dx = platform::d3dx;
    d3dx::Image image;
    std::string error;
    // A blank image of the given size; only the file's content type and size matter to the loader.
    ASSERT_TRUE(image.Create(d3dx::ResourceType::Texture, d3dx::Format::A8R8G8B8, w, h, 1, 1, &error)) << error;
    std::vector<unsigned char> bytes;
    // DDS inside whatever the name says: the loader goes by the content, and
    // DDS costs nothing to write (a compressed format would cost every test)
    ASSERT_TRUE(d3dx::SaveTextureToFileInMemory(image, d3dx::ImageFileFormat::DDS, &bytes, &error)) << error;
    ASSERT_TRUE(testenv::WriteFile(this->textureDir + "/" + file, std::string(bytes.begin(), bytes.end())));
}

void GuiTest::SetUp()
{
    // The gfx double and the server classes must be chosen before Start creates the servers.
    this->world.UseGfxDouble();
    this->world.SetDisplaySize(1024, 768);
    // events are linked by hand; no device reads the window
    this->world.SetServerClass(nServerTable::Input, "ninputserver");
    this->world.SetServerClass(nServerTable::Audio, "nguitestaudioserver");
    this->world.AddClasses(GuiTestPackage);
    this->world.Start({nServerTable::Gui, nServerTable::Audio});
    this->ks = this->world.Kernel();
    this->log = &this->world.Log();
    this->gfx = this->world.Get<nTestGfxServer>(nServerTable::Gfx);
    // Fixed text metrics for the gfx double, so text sizes are the same on every machine.
    this->gfx->charWidth = 0.01f;
    this->gfx->lineHeight = 0.02f;
    this->gfx->nameShaders = false;
    this->input = this->world.Get<nInputServer>(nServerTable::Input);
    // the files are the same for every test: written once per program
    static std::string textures;
    if (textures.empty())
    {
        textures = testenv::MakeTempDir("guitextures");
        this->textureDir = textures;
        for (const std::string& file : TextureFiles())
        {
            int w = 0;
            int h = 0;
            // For "gui_256x256.png", parsing begins after the last underscore and reads 256 and
            // 256, then stops at ".png". Both sizes must parse.
            ASSERT_EQ(2, sscanf(file.c_str() + file.rfind('_') + 1, "%dx%d", &w, &h)) << file;
            this->WriteTexture(file, w, h);
        }
    }
    this->textureDir = textures;
    nFileServer2::Instance()->SetAssign("tex", (this->textureDir + "/").c_str());
    // the project folder and its meshes, as the program defines them: the
    // system windows show them, the library browser lists below it
    nFileServer2::Instance()->SetAssign("proj", (this->world.MakeDir("proj") + "/").c_str());
    // The "meshes:" assign resolves through "proj:", so it follows each test's own project folder.
    nFileServer2::Instance()->SetAssign("meshes", "proj:export/meshes/");
    ASSERT_TRUE(this->world.OpenDisplay());
    // Vertices are kept so that Draws can return each draw's vertex floats.
    this->world.NullDevice()->SetKeepVertices(true);
    this->ks->GetTimeServer()->StopTime();
    // Time is stopped at 10 and the GUI is set to 10 as well, so both clocks start together.
    this->SetClock(10.0);

    this->Tcl("proc OnGuiServerOpen {} {}\nproc OnGuiServerClose {} {}");
    this->gui = this->world.Get<nGuiServer>(nServerTable::Gui);
    this->gui->SetRootPath("/res/gui");
    this->gui->SetDisplaySize(1024, 768);
    this->gui->SetTime(10.0);
    ASSERT_TRUE(this->gui->Open());

    const vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
    const vector2 brushSize(16.0f, 16.0f);
    // The user brushes are 16 x 16 cells along the top row of the gui texture. Only "red" is
    // tinted.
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
    // The log is cleared so that each test sees only the notes of its own actions.
    GuiLog().clear();
}

void GuiTest::UseGuiEffect(const std::string& fx)
{
    const std::string dir = testenv::MakeTempDir("guishaders");
    const std::string shared = testenv::ReadFile(testenv::SourceDir() + "/data/shaders/lib/shared.fxh");
    ASSERT_TRUE(testenv::WriteFile(dir + "/lib/shared.fxh", shared));
    // With an empty fx the new folder holds no gui.fx, only the shared include.
    if (!fx.empty())
    {
        ASSERT_TRUE(testenv::WriteFile(dir + "/gui.fx", fx));
    }
    nFileServer2::Instance()->SetAssign("shaders", (dir + "/").c_str());
    nRoot* pool = nResourceServer::Instance()->GetResourcePool(nResource::Shader);
    for (nRoot* r = pool->GetHead(); r; r = r->GetSucc())
    {
        nResource* shader = static_cast<nResource*>(r);
        // Loaded GUI shaders are unloaded so that the next use loads them again from the newly
        // assigned folder.
        if ((shader->GetFilename() == "shaders:gui.fx") && shader->IsLoaded())
        {
            shader->Unload();
        }
    }
}

std::string GuiTest::TwoPassGuiEffect()
{
    std::string fx = testenv::ReadFile(testenv::SourceDir() + "/data/shaders/gui.fx");
    // The text from the first "    pass p0" to the last "    }\n" is copied, renamed p1 at its
    // first "p0", and inserted right after the original. This gives the technique a second,
    // identical pass.
    const size_t begin = fx.find("    pass p0");
    const size_t end = fx.rfind("    }\n") + 6;
    std::string second = fx.substr(begin, end - begin);
    second.replace(second.find("p0"), 2, "p1");
    fx.insert(end, second);
    return fx;
}

void GuiTest::TearDown()
{
    // The base teardown runs first, and the log check after it still reads the world's whole log
    // text.
    EngineTest::TearDown();
    GuiLog().clear();
    // the world defines what the game's data defines; a dir lister lists
    // "xxx:", which nothing defines, until it is given its folder
    EXPECT_EQ("", testenv::UndefinedAssigns(this->world.Log().text, {"xxx"}))
        << "undefined assigns in the GUI world's log";
}

std::vector<std::vector<float>> GuiTest::Draws() const
{
    std::vector<std::vector<float>> draws;
    for (const platform::gfx::NullDevice::DrawnVertices& d : this->world.NullDevice()->Drawn())
    {
        draws.push_back(d.floats);
    }
    return draws;
}

std::string GuiTest::Tcl(const std::string& script)
{
    nString result;
    nScriptServer* server = static_cast<nScriptServer*>(this->ks->Lookup("/sys/servers/script"));
    // A failing script fails the test with its result text, but the result is still returned.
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
    // Linked events wait in the input server until the next Frame, whose Trigger handles them.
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
    // Events are flushed after Trigger, so each linked event is handled in exactly one frame.
    this->input->FlushEvents();
}

void GuiTest::Render()
{
    ASSERT_TRUE(this->gfx->BeginFrame());
    ASSERT_TRUE(this->gfx->BeginScene());
    // Notes, device calls, models and texts are cleared just before Render, so they hold only what
    // the GUI draws in this frame.
    GuiLog().clear();
    this->world.NullDevice()->ClearCalls();
    this->gfx->drawModels.clear();
    this->gfx->texts.clear();
    this->gui->Render();
    for (const nTestGfxServer::TextCall& t : this->gfx->texts)
    {
        EXPECT_TRUE(t.immediate) << "the GUI draws its text at once: " << t.text;
    }
    // the frame's end notes nothing the GUI tests look at
    const std::vector<std::string> notes = GuiLog();
    this->gfx->EndScene();
    this->gfx->PresentScene();
    this->gfx->EndFrame();
    // The notes are saved before the frame ends and restored afterwards, which drops anything the
    // frame's end adds.
    GuiLog() = notes;
}

nGuiWindow* GuiTest::UserRoot() const
{
    // The path lies under the "/res/gui" root path that SetUp gives the GUI.
    return static_cast<nGuiWindow*>(this->ks->Lookup("/res/gui/UserRootWindow"));
}

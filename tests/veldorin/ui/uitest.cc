//------------------------------------------------------------------------------
//  The user-interface layer's test fixture.
//------------------------------------------------------------------------------
#include "uitest.h"
#include "file/nfileserver2.h"
#include "graphics/celltreebuilder.h"
#include "graphics/level.h"
#include "graphics/server.h"
#include "input/ninputevent.h"
#include "kernel/nkernelserver.h"
#include "support/testenv.h"
#include "support/veldorin/datatree.h"
#include "support/veldorin/inputtest.h"
#include "ui/element.h"

#include <cstdio>

VL_IMPLEMENT_CLASS(uitest::NotingHandler, UI::EventHandler)

namespace uitest
{
// Creates the node, selects it, then writes its own lines and its children's. The closing "sel .."
// returns to the parent, so a child's lines nest under the node passed as its parent. Example:
// Node("a", "L\n") gives "new ntransformnode a\nsel a\nL\nsel ..\n".
std::string Node(const std::string& name, const std::string& lines, const std::string& children,
                 const char* className)
{
    return std::string("new ") + className + " " + name + "\nsel " + name + "\n" + lines + children + "sel ..\n";
}

// Two attribute lines: the plGui flag set to true and the element type as plGuiType.
std::string Gui(const char* type)
{
    return std::string(".setboolattr \"plGui\" true\n.setstringattr \"plGuiType\" \"") + type + "\"\n";
}

// The enabled flag is always written. The event and the tool tip are written only when their first
// character is not zero, so an empty string leaves the attribute out.
std::string Control(bool enabled, const char* event, const char* toolTip)
{
    std::string lines = std::string(".setboolattr \"plGuiEnabled\" ") + (enabled ? "true" : "false") + "\n";
    if (*event)
    {
        lines += std::string(".setstringattr \"plGuiEvent\" \"") + event + "\"\n";
    }
    if (*toolTip)
    {
        lines += std::string(".setstringattr \"plGuiTooltip\" \"") + toolTip + "\"\n";
    }
    return lines;
}

// Turns corners into a centre and half extents in the z = 0 plane. Box(-2, -1.5, 2, 1.5) gives
// ".setlocalbox 0 0 0 2 1.5 0", and Box(-2, 0, 0, 1.5) gives centre (-1, 0.75) with half extents
// (1, 0.75).
std::string Box(float x0, float y0, float x1, float y1)
{
    char text[160];
    snprintf(text, sizeof(text), ".setlocalbox %g %g 0 %g %g 0\n", double(x0 + x1) * 0.5, double(y0 + y1) * 0.5,
             double(x1 - x0) * 0.5, double(y1 - y0) * 0.5);
    return text;
}

void NotingHandler::HandleEvent(UI::Event* e)
{
    this->names.push_back(e->GetEventName().Get());
}
}

// The home tree is written first, with empty input and engine GUI procedures, and assigned as
// "home:" before the foundation server opens. The log is captured from then on, and fresh temp
// folders are assigned as "gfxlib:" and "data:". The world then opens the four layers, and the
// fixture takes the UI and input servers from it.
void UiTest::SetUp()
{
    // the input layer and the engine GUI run procedures of their own
    const std::string home = datatree::MakeRenderPathHome(
        "proc OnMapInput {} {}\nproc OnGuiServerOpen {} {}\nproc OnGuiServerClose {} {}\n");
    this->foundation = new Foundation::Server(datatree::kVendor, datatree::kApp, "Kryvane Episode I - 1.0.0");
    nFileServer2::Instance()->SetAssign("home", home.c_str());
    ASSERT_TRUE(this->foundation->Open());
    // Installed after Open, so the foundation's own opening output is not captured.
    nKernelServer::Instance()->SetLogHandler(&this->capture);

    nFileServer2* fileServer = nFileServer2::Instance();
    this->gfxlibDir = testenv::MakeTempDir("gfxlib");
    this->dataDir = testenv::MakeTempDir("data");
    fileServer->SetAssign("gfxlib", this->gfxlibDir.c_str());
    fileServer->SetAssign("data", this->dataDir.c_str());

    typedef Application::Subsystems S;
    // Adds the three mouse mappings the tests feed and that the UI server's sink looks for.
    this->world.Subsystems().SetInputMappingHook([]() {
        Input::Server* inputServer = Input::Server::Instance();
        inputServer->AddMapping("mousePosition", "mouse0:position");
        inputServer->AddMapping("mouseLMB", "mouse0:btn0");
        inputServer->AddMapping("mouseRMB", "mouse0:btn1");
    });
    this->world.Open(S::InputLayer | S::GraphicsLayer | S::GuiLayer | S::UiLayer, nullptr);
    this->server = this->world.Subsystems().GetUiServer();
    this->input = this->world.Subsystems().GetInputServer();
    this->handler = uitest::NotingHandler::Create();
    // Discards the set-up log, while still failing the test if it shows an undefined assign.
    this->TakeLog();
}

// Does nothing if SetUp never created the foundation server. Otherwise it closes any window still
// open and drops every reference the fixture holds before the world closes. Only then can the
// live-object count be checked for zero; after that the log handler is removed and the foundation
// server is closed and deleted.
void UiTest::TearDown()
{
    if (!this->foundation)
    {
        return;
    }
    if (this->world.IsOpen())
    {
        for (const Ptr<UI::Window>& window : this->windows)
        {
            if (window->IsOpen())
            {
                window->Close();
            }
        }
        // Clearing the Ptrs and nulling `handler` release the last fixture references, so those
        // objects cannot count as live in the check below.
        this->windows.clear();
        this->handler = nullptr;
        this->server = nullptr;
        this->input = nullptr;
        this->world.Close();
        EXPECT_EQ(0, Foundation::RefCounted::GetNumLiveObjects());
    }
    // The remaining log is taken while the capture is still installed, so a late undefined assign
    // still fails the test.
    this->TakeLog();
    nKernelServer::Instance()->SetLogHandler(nullptr);
    this->foundation->Close();
    delete this->foundation;
    this->foundation = nullptr;
}

// Writes "gfxlib:<name>.o2" with an ntransformnode root holding the lines. A failed write ends
// this function only, but it still fails the test.
void UiTest::WriteScreen(const std::string& name, const std::string& lines)
{
    ASSERT_TRUE(testenv::WriteFile(this->gfxlibDir + "/" + name + ".o2", datatree::ObjectFile("ntransformnode", lines)));
}

// The handler is set before Open, and the window is kept in `windows` so TearDown closes it.
Ptr<UI::Window> UiTest::OpenWindow(const char* resourceName)
{
    Ptr<UI::Window> window = UI::Window::Create();
    window->SetResourceName(resourceName);
    window->SetEventHandler(this->handler);
    window->Open();
    this->windows.push_back(window);
    return window;
}

// Preorder search: the root's node name is checked first, then each child subtree in order. An
// element without a graphics node is not a match, but its children are still searched.
UI::Element* UiTest::FindElement(UI::Element* root, const char* nodeName)
{
    if (root->GetGfxNode() && 0 == strcmp(root->GetGfxNode()->GetName(), nodeName))
    {
        return root;
    }
    for (int i = 0; i < root->GetNumChildElements(); i++)
    {
        if (UI::Element* found = FindElement(root->GetChildElementAt(i), nodeName))
        {
            return found;
        }
    }
    return nullptr;
}

// Links a raw move event that the next Frame() processes. The relative position is kept, and the
// absolute one is scaled to 1024x768, e.g. (0.25, 0.75) gives (256, 576).
void UiTest::MoveMouse(float x, float y)
{
    nInputEvent* event = inputtest::LinkRawEvent(nInputEvent::MouseMove, nInputEvent::Mouse, 0);
    event->SetRelPos(x, y);
    event->SetAbsPos(int(x * 1024.0f), int(y * 768.0f));
}

// Same as MoveMouse but a button-down event for the given mouse button.
void UiTest::Press(int button, float x, float y)
{
    nInputEvent* event = inputtest::LinkRawEvent(nInputEvent::ButtonDown, nInputEvent::Mouse, button);
    event->SetRelPos(x, y);
    event->SetAbsPos(int(x * 1024.0f), int(y * 768.0f));
}

// Same as Press but a button-up event.
void UiTest::Release(int button, float x, float y)
{
    nInputEvent* event = inputtest::LinkRawEvent(nInputEvent::ButtonUp, nInputEvent::Mouse, button);
    event->SetRelPos(x, y);
    event->SetAbsPos(int(x * 1024.0f), int(y * 768.0f));
}

// One input step; per the header, it ends with the windows' update.
void UiTest::Frame()
{
    this->input->Trigger();
}

// The first call builds and sets a level of quad-tree cells over a 20-unit cube around the origin;
// later calls reuse it. The UI server renders between the graphics server's BeginRender and its
// Render and EndRender.
void UiTest::RenderFrame()
{
    Graphics::Server* graphics = Graphics::Server::Instance();
    if (!graphics->GetLevel())
    {
        Ptr<Graphics::Level> level = Graphics::Level::Create();
        Graphics::CellTreeBuilder builder;
        bbox3 box;
        box.minCorner = vector3(-10.0f, -10.0f, -10.0f);
        box.maxCorner = vector3(10.0f, 10.0f, 10.0f);
        builder.BuildQuadTreeCells(level, 1, box);
        graphics->SetLevel(level);
    }
    ASSERT_TRUE(graphics->BeginRender());
    this->server->Render();
    graphics->Render();
    graphics->EndRender();
}

// Returns and clears the captured text. Every call, including those in SetUp and TearDown, checks
// it for undefined assigns.
std::string UiTest::TakeLog()
{
    std::string text = this->capture.text;
    this->capture.text.clear();
    // the world defines what the game's data defines
    EXPECT_EQ("", testenv::UndefinedAssigns(text)) << "undefined assigns in the UI world's log";
    return text;
}

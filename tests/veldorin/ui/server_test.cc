//------------------------------------------------------------------------------
//  UI::Server: its light and projection, the window slots and the first
//  window that gets the events, the mouse position it keeps, the frame's
//  update (skipped while the mouse is over the engine GUI) and rendering.
//------------------------------------------------------------------------------
#include "uitest.h"
#include "graphics/resource.h"
#include "graphics/server.h"
#include "gui/nguiserver.h"
#include "gui/nguiwindow.h"
#include "input/chain.h"
#include "input/mapping.h"
#include "support/testenv.h"
#include "ui/canvas.h"
#include "ui/windoweventhandler.h"

using uitest::Box;
using uitest::Gui;
using uitest::Node;

namespace
{
/// counts its per-frame updates
class CountingWindow : public UI::Window
{
public:
    // Counts each update and then runs the base class's update, so the window still behaves as a
    // normal window.
    void OnFrame() override
    {
        this->frames++;
        UI::Window::OnFrame();
    }
    int frames = 0;
};

/// the priority at which the sink is in the mapping's chain, -1 when not
int SinkPriority(const char* mappingName, Message::Port* sink)
{
    // Walks the mapping's input chain and returns the priority of the first entry whose sink is
    // the given port, or -1 if none matches.
    Input::Chain* chain = Input::Server::Instance()->GetMapping(mappingName)->GetInputChain();
    for (int i = 0; i < chain->GetNumEntries(); i++)
    {
        if (chain->GetSinkAt(i) == sink)
        {
            return chain->GetPriorityAt(i);
        }
    }
    return -1;
}
}

// After SetUp the server is open and is the singleton. It owns a white directional light with a
// 0.2 ambient term, range 1 and no shadows, plus a fixed projection, and it sits in the
// "mousePosition" chain at priority 100. Close removes both the light and the sink.
TEST_F(UiTest, OpenMakesTheLightAndTheProjectionAndListensToTheMouse)
{
    ASSERT_TRUE(this->server->IsOpen());
    EXPECT_EQ(this->server, UI::Server::Instance());
    Graphics::LightEntity* light = this->server->GetLightEntity();
    ASSERT_NE(nullptr, light);
    EXPECT_TRUE(light->IsActive());
    const nLight& desc = light->GetLight();
    EXPECT_EQ(nLight::Directional, desc.GetType());
    EXPECT_EQ(vector4(1, 1, 1, 1), desc.GetDiffuse());
    EXPECT_EQ(vector4(1, 1, 1, 1), desc.GetSpecular());
    EXPECT_EQ(vector4(0.2f, 0.2f, 0.2f, 1), desc.GetAmbient());
    EXPECT_EQ(1.0f, desc.GetRange());
    EXPECT_FALSE(desc.GetCastShadows());
    // radians, not degrees
    matrix44 expected;
    // The same two rotations, in this order, must reproduce the light's transform within 1e-6.
    expected.RotateX(-45.0f);
    expected.RotateY(45.0f);
    EXPECT_TRUE(expected.IsEqual(light->GetTransform(), 1e-6f));

    // The projection maps the UI plane onto the clip range: x in [-2, 2] times 0.5 gives [-1, 1],
    // and y in [-1.5, 1.5] times 0.6667 gives about [-1, 1]. z is scaled by -0.5 and shifted by
    // 0.5.
    const matrix44 p(0.5f, 0, 0, 0, 0, 0.6667f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0.5f, 1);
    EXPECT_EQ(p, this->server->GetProjection());
    EXPECT_EQ(100, SinkPriority("mousePosition", this->server));

    this->server->Close();
    EXPECT_EQ(nullptr, this->server->GetLightEntity());
    // Closing the server takes it out of the mouse mapping's chain.
    EXPECT_EQ(-1, SinkPriority("mousePosition", this->server));
    // Reopened so TearDown finds the world in the state it closes.
    EXPECT_TRUE(this->server->Open());
}

// A canvas box over the whole plane maps to the screen rectangle 0..1 on both axes. The "half"
// frame, x -2..0 and y 0..1.5, maps to the upper left quarter, x 0..0.5 and y 0..0.5, because
// screen y grows downwards.
TEST_F(UiTest, ABoxOfTheWholeUiPlaneCoversTheScreen)
{
    this->WriteScreen("gui/plane", Node("canvas", Gui("Canvas") + Box(-2.0f, -1.5f, 2.0f, 1.5f),
                                        Node("half", Gui("Frame") + Box(-2.0f, 0.0f, 0.0f, 1.5f))));
    Ptr<UI::Window> window = this->OpenWindow("gui/plane");
    UI::Canvas* canvas = window->GetCanvas();
    ASSERT_TRUE(canvas->IsValid());
    EXPECT_TRUE(canvas->Inside(vector2(0.5f, 0.5f)));
    const rectangle& all = canvas->GetScreenSpaceRect();
    EXPECT_NEAR(0.0f, all.Left(), 1e-4f);
    EXPECT_NEAR(0.0f, all.Top(), 1e-4f);
    EXPECT_NEAR(1.0f, all.Right(), 1e-4f);
    EXPECT_NEAR(1.0f, all.Bottom(), 1e-4f);
    // the upper left quarter; borders count as inside
    UI::Element* half = this->FindElement(canvas, "half");
    EXPECT_TRUE(half->Inside(vector2(0.5f, 0.5f)));
    // Just past the quarter's right border at x 0.51, and in the next assertion past its bottom
    // border at y 0.51, the point is outside.
    EXPECT_FALSE(half->Inside(vector2(0.51f, 0.25f)));
    EXPECT_FALSE(half->Inside(vector2(0.25f, 0.51f)));
    // The window counts as containing a point when its whole-screen canvas does.
    EXPECT_TRUE(window->Inside(vector2(0.9f, 0.9f)));
}

// OnCreate loads the named graphics resource, which is absent before it; a second OnCreate on the
// same window is fatal.
TEST_F(UiTest, AWindowLoadsItsGraphicsResourceOnce)
{
    this->WriteScreen("gui/plane", Node("canvas", Gui("Canvas") + Box(-2.0f, -1.5f, 2.0f, 1.5f)));
    Ptr<UI::Window> window = UI::Window::Create();
    window->SetResourceName("gui/plane");
    EXPECT_EQ(nullptr, window->GetGfxResource());
    window->OnCreate();
    Graphics::Resource* resource = window->GetGfxResource();
    ASSERT_NE(nullptr, resource);
    EXPECT_STREQ("gui/plane", resource->GetName().Get());
    EXPECT_TRUE(resource->IsLoaded());
    EXPECT_OSTREL_FATAL(window->OnCreate(), "the resource is loaded once");
}

// Windows keep the slot they opened in. A closed window's slot stays in the count but is empty,
// and a reopened window takes the first empty slot. Events go only to the window in the first
// occupied slot, and each delivery logs "Window::HandleEvent: <name>".
TEST_F(UiTest, AClosedWindowLeavesItsSlotToTheNextWindowThatOpens)
{
    this->WriteScreen("gui/plane", Node("canvas", Gui("Canvas") + Box(-2.0f, -1.5f, 2.0f, 1.5f)));
    EXPECT_FALSE(this->server->HasWindow());
    Ptr<UI::Window> a = this->OpenWindow("gui/plane");
    Ptr<UI::Window> b = this->OpenWindow("gui/plane");
    Ptr<uitest::NotingHandler> bHandler = uitest::NotingHandler::Create();
    b->SetEventHandler(bHandler);
    EXPECT_EQ(a.get(), this->server->GetFirstWindow());

    a->Close();
    // Still two slots after a's Close: the slot is emptied, not removed.
    EXPECT_EQ(2, this->server->GetNumWindowSlots());
    EXPECT_EQ(b.get(), this->server->GetFirstWindow());
    Ptr<UI::Event> event = UI::Event::Create();
    event->SetEventName("fromB");
    this->server->PutEvent(event);
    // Only b's handler sees the event; the fixture's handler, which is a's, gets nothing.
    EXPECT_EQ(std::vector<std::string>{"fromB"}, bHandler->names);

    // reopened, a takes the first slot again and gets the events
    a->Open();
    EXPECT_EQ(2, this->server->GetNumWindowSlots());
    EXPECT_EQ(a.get(), this->server->GetFirstWindow());
    event->SetEventName("fromA");
    this->server->PutEvent(event);
    // The same event object is reused with a new name, and this time it goes to a's handler.
    EXPECT_EQ(std::vector<std::string>{"fromA"}, this->handler->names);
    EXPECT_EQ("Window::HandleEvent: fromB\nWindow::HandleEvent: fromA\n", this->TakeLog());

    // without a window the event is dropped
    a->Close();
    b->Close();
    EXPECT_FALSE(this->server->HasWindow());
    this->server->PutEvent(event);
    EXPECT_EQ("", this->TakeLog());
    EXPECT_EQ(1u, this->handler->names.size());
}

// The UI server renders nothing until a window has been opened. After that it renders the light
// every frame, even once the window has closed, because the closed window's slot remains.
TEST_F(UiTest, TheLightIsRenderedOnceAWindowWasOpenedEvenAfterItClosed)
{
    Graphics::LightEntity* light = this->server->GetLightEntity();
    // A marker frame id; if the render touched the light it would be overwritten.
    light->GetRenderContext().SetFrameId(777);
    this->RenderFrame();
    EXPECT_EQ(777u, light->GetRenderContext().GetFrameId()) << "no window yet: nothing is rendered";

    this->WriteScreen("gui/plane", Node("canvas", Gui("Canvas") + Box(-2.0f, -1.5f, 2.0f, 1.5f)));
    Ptr<UI::Window> window = this->OpenWindow("gui/plane");
    Graphics::Entity* canvasEntity = window->GetCanvas()->GetGraphicsEntity();
    ASSERT_NE(nullptr, canvasEntity);
    this->RenderFrame();
    // The graphics server's frame count is what a rendered entity's frame id is set to.
    const uint frame = uint(Graphics::Server::Instance()->GetFrameCount());
    EXPECT_EQ(frame, light->GetRenderContext().GetFrameId());
    EXPECT_EQ(frame, canvasEntity->GetRenderContext().GetFrameId());

    window->Close();
    this->RenderFrame();
    // One frame later the light carries the next frame count, although no window is open.
    EXPECT_EQ(frame + 1, light->GetRenderContext().GetFrameId()) << "the closed window's slot stays";
}

// The server records the mouse position from its "mousePosition" sink while open. Once closed it
// stops listening, so a later move leaves the old value.
TEST_F(UiTest, TheMousePositionIsKeptWhileOpen)
{
    this->MoveMouse(0.25f, 0.75f);
    this->Frame();
    EXPECT_EQ(vector2(0.25f, 0.75f), this->server->GetMousePosition());
    this->server->Close();
    this->MoveMouse(0.5f, 0.5f);
    this->Frame();
    EXPECT_EQ(vector2(0.25f, 0.75f), this->server->GetMousePosition());
    // Reopened for TearDown.
    EXPECT_TRUE(this->server->Open());
}

// The input step updates every open window once. While an engine GUI window is open and the mouse
// sits at the centre of the screen, the step skips that update, and it resumes after the GUI
// window is released.
TEST_F(UiTest, NoWindowIsUpdatedWhileTheMouseIsOverTheEngineGui)
{
    this->WriteScreen("gui/plane", Node("canvas", Gui("Canvas") + Box(-2.0f, -1.5f, 2.0f, 1.5f)));
    // Built with new and held by a Ptr. It is opened without an event handler and then added to
    // `windows` for TearDown.
    Ptr<CountingWindow> window = new CountingWindow;
    window->SetResourceName("gui/plane");
    window->Open();
    this->windows.push_back(window.get());
    this->Frame();
    // One input step, one update.
    EXPECT_EQ(1, window->frames) << "the input step ends with the windows' update";

    nGuiWindow* guiWindow = nGuiServer::Instance()->NewWindow("nguiwindow", true);
    ASSERT_NE(nullptr, guiWindow);
    this->MoveMouse(0.5f, 0.5f);
    this->Frame();
    // The update is skipped this frame.
    EXPECT_EQ(1, window->frames);
    guiWindow->Release();
    this->Frame();
    EXPECT_EQ(2, window->frames);
}

// A WindowEventHandler accepts UI events. Handling one with no window set is fatal; once set, the
// event goes to the window's HandleEvent, which passes it on to the window's own handler and logs
// the name.
TEST_F(UiTest, AWindowEventHandlerPassesEventsToItsWindow)
{
    this->WriteScreen("gui/plane", Node("canvas", Gui("Canvas") + Box(-2.0f, -1.5f, 2.0f, 1.5f)));
    Ptr<UI::Window> window = this->OpenWindow("gui/plane");
    Ptr<UI::WindowEventHandler> windowHandler = UI::WindowEventHandler::Create();
    Ptr<UI::Event> event = UI::Event::Create();
    event->SetEventName("go");
    EXPECT_TRUE(windowHandler->Accepts(event));
    EXPECT_OSTREL_FATAL(windowHandler->HandleMessage(event), "this->window");
    windowHandler->SetWindow(window);
    windowHandler->HandleMessage(event);
    EXPECT_EQ(std::vector<std::string>{"go"}, this->handler->names);
    EXPECT_EQ("Window::HandleEvent: go\n", this->TakeLog());
}

//------------------------------------------------------------------------------
//  Controls and buttons: the road of a click from the mouse mappings to the
//  window's event handler, what does not make a click, the state node a
//  button shows, and the tool tip after its delay of GUI time.
//------------------------------------------------------------------------------
#include "uitest.h"
#include "gui/nguiserver.h"
#include "gui/nguitextlabel.h"
#include "input/chain.h"
#include "input/event.h"
#include "input/mapping.h"
#include "kernel/nkernelserver.h"
#include "ui/button.h"
#include "ui/canvas.h"

using uitest::Box;
using uitest::Gui;
using uitest::Node;

namespace
{
/// a button's state nodes
std::string StateNodes(std::initializer_list<const char*> names)
{
    // Each name becomes an empty child node, so {"normal", "disabled"} gives the two state nodes
    // the quit button has.
    std::string lines;
    for (const char* name : names)
    {
        lines += Node(name, "");
    }
    return lines;
}

/// consumes every button press of its mapping
class Grabber : public Message::Port
{
public:
    bool Accepts(Message::Msg* msg) override { return msg->CheckId(Input::Event::Id); }
    void HandleMessage(Message::Msg* msg) override
    {
        Input::Event* event = static_cast<Input::Event*>(msg);
        // Only button-down events are marked handled; a release passes through untouched.
        if (Input::Event::ButtonDown == event->GetType())
        {
            event->SetHandled();
        }
    }
};
}

class UiButtonTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // "start" covers x 0.25..0.75 and y 0.33..0.5 of the screen, "quit"
        // (disabled) y 0.67..0.83
        this->WriteScreen(
            "gui/menu",
            Node("canvas", Gui("Canvas") + Box(-2, -1.5f, 2, 1.5f),
                 Node("start", Gui("Button") + uitest::Control(true, "start", "Start the game") + Box(-1, 0, 1, 0.5f),
                      StateNodes({"normal", "pressed", "mouseover", "disabled"})) +
                     Node("quit", Gui("Button") + uitest::Control(false, "quit") + Box(-1, -1, 1, -0.5f),
                          StateNodes({"normal", "disabled"}))));
        // The screen written above is loaded, and the two buttons are looked up by node name under
        // its canvas.
        this->window = this->OpenWindow("gui/menu");
        this->start = static_cast<UI::Button*>(this->FindElement(this->window->GetCanvas(), "start"));
        this->quit = static_cast<UI::Button*>(this->FindElement(this->window->GetCanvas(), "quit"));
        // An ASSERT failure in SetUp stops the test before it runs.
        ASSERT_TRUE(this->start && this->quit);
        // Loading messages are dropped so each test starts with an empty log.
        this->TakeLog();
    }
    void TearDown() override
    {
        // The buttons are raw pointers into the window's element tree, so they are cleared before
        // the window reference is dropped.
        this->start = nullptr;
        this->quit = nullptr;
        this->window = nullptr;
        UiTest::TearDown();
    }

    /// the name of the one active state node of the button after a render
    std::string Shown(UI::Button* button)
    {
        // OnRender runs first so the active flags reflect the button's current state.
        button->OnRender();
        std::string shown;
        for (int s = 0; s < UI::Button::NumStates; s++)
        {
            nTransformNode* node = button->GetStateNode(UI::Button::State(s));
            if (node && node->GetActive())
            {
                // Every active node is collected and comma-joined, so a single name proves only
                // one node is active, and an empty string means none is.
                shown += (shown.empty() ? "" : ",") + std::string(node->GetName());
            }
        }
        return shown;
    }

    Ptr<UI::Window> window;
    UI::Button* start = nullptr;
    UI::Button* quit = nullptr;
};

TEST_F(UiButtonTest, APressAndReleaseOverTheButtonPostsItsEvent)
{
    // The point 0.5, 0.4 lies inside "start", whose x range is 0.25 to 0.75 and y range 0.33 to
    // 0.5.
    this->Press(0, 0.5f, 0.4f);
    this->Frame();
    EXPECT_TRUE(this->start->IsPressed());
    // The release lands at a different point that is still inside the button; press and release
    // need not be on the same spot.
    this->Release(0, 0.6f, 0.45f);
    this->Frame();
    EXPECT_EQ(std::vector<std::string>{"start"}, this->handler->names);
    EXPECT_EQ("Window::HandleEvent: start\n", this->TakeLog());
    EXPECT_FALSE(this->start->IsPressed());
}

TEST_F(UiButtonTest, OnlyAWholeLeftClickOverTheButtonCounts)
{
    const struct
    {
        const char* what;
        std::vector<std::vector<int>> steps;  // button, down?, x and y in percent
    } cases[] = {
        {"pressed outside, released inside", {{0, 1, 50, 20}, {0, 0, 50, 40}}},
        {"pressed inside, released outside", {{0, 1, 50, 40}, {0, 0, 50, 60}}},
        {"a right press in between", {{0, 1, 50, 40}, {1, 1, 50, 40}, {0, 0, 50, 40}}},
        {"on the disabled button", {{0, 1, 50, 75}, {0, 0, 50, 75}}},
        {"the right button alone", {{1, 1, 50, 40}, {1, 0, 50, 40}}},
    };
    for (const auto& c : cases)
    {
        for (const std::vector<int>& step : c.steps)
        {
            // Percent becomes a screen fraction: {0, 1, 50, 20} is a left press at 0.5, 0.2, above
            // "start", which begins at y 0.33.
            const float x = step[2] * 0.01f, y = step[3] * 0.01f;
            if (step[1])
            {
                this->Press(step[0], x, y);
            }
            else
            {
                this->Release(step[0], x, y);
            }
            // One frame after each step, so every event is handled on its own.
            this->Frame();
        }
        // The handler and the button carry over from case to case; each case ends with a release,
        // so nothing is left pressed for the next one.
        EXPECT_TRUE(this->handler->names.empty()) << c.what;
        EXPECT_FALSE(this->start->IsPressed()) << c.what;
    }
    EXPECT_EQ("", this->TakeLog());
}

TEST_F(UiButtonTest, APressAHigherSinkConsumedIsLeftAlone)
{
    Ptr<Grabber> grabber = new Grabber;
    // The grabber is added at priority 200, and the test relies on that ranking ahead of the
    // button's own sink on "mouseLMB".
    this->input->AttachInputSink("mouseLMB", 200, grabber);
    this->Press(0, 0.5f, 0.4f);
    this->Frame();
    EXPECT_FALSE(this->start->IsPressed());
    this->input->RemoveInputSink("mouseLMB", grabber);
}

TEST_F(UiButtonTest, TheButtonShowsTheStateNodeThatFits)
{
    // Before the mouse moves, the enabled button shows "normal" and the disabled one, made with
    // Control(false, ...), shows "disabled".
    EXPECT_EQ("normal", this->Shown(this->start));
    EXPECT_EQ("disabled", this->Shown(this->quit));

    this->MoveMouse(0.5f, 0.4f);
    this->Frame();
    EXPECT_TRUE(this->start->IsMouseOver());
    EXPECT_EQ("mouseover", this->Shown(this->start));
    this->Press(0, 0.5f, 0.4f);
    this->Frame();
    EXPECT_EQ("pressed", this->Shown(this->start));
    // At y 0.9 the mouse is below both buttons; the button is still pressed but shows "normal",
    // not "pressed".
    this->MoveMouse(0.5f, 0.9f);
    this->Frame();
    EXPECT_EQ("normal", this->Shown(this->start)) << "pressed, but the mouse left";

    // a disabled button does not follow the mouse
    this->MoveMouse(0.5f, 0.75f);
    // At y 0.75 the mouse is over "quit", which lies between y 0.67 and 0.83.
    this->Frame();
    EXPECT_FALSE(this->quit->IsMouseOver());
    EXPECT_EQ("disabled", this->Shown(this->quit));

    this->start->SetVisible(false);
    // A hidden button activates no state node, so Shown returns an empty string.
    EXPECT_EQ("", this->Shown(this->start));
}

TEST_F(UiButtonTest, AControlStartsHoveredWhenTheMouseIsAlreadyOverIt)
{
    this->MoveMouse(0.5f, 0.4f);
    this->Frame();
    // Close and Open rebuild the elements, so "start" is looked up again; the mouse never moved,
    // yet the new button starts hovered.
    this->window->Close();
    this->window->Open();
    UI::Button* again = static_cast<UI::Button*>(this->FindElement(this->window->GetCanvas(), "start"));
    EXPECT_TRUE(again->IsMouseOver());
}

TEST_F(UiButtonTest, TheToolTipShowsAfterItsDelayOfGuiTime)
{
    // The label at this path is where the tool tip text lands, and the test reads it back.
    nGuiTextLabel* tip =
        static_cast<nGuiTextLabel*>(nKernelServer::Instance()->New("nguitextlabel", "/res/gui/Tooltip"));
    nGuiServer::Instance()->ShowToolTip("", vector4(0, 0, 0, 1));
    this->MoveMouse(0.5f, 0.4f);
    const double times[] = {10.0, 10.05, 10.1, 10.11, 10.2};
    // The mouse arrives over the button at 10.0; the tip is still empty at 10.1 and first shows at
    // 10.11, so the delay ends between those two times.
    const char* const shown[] = {"", "", "", "Start the game", "Start the game"};
    for (int i = 0; i < 5; i++)
    {
        this->server->SetTime(times[i]);
        // The text is cleared before each frame, so each check sees only what that frame wrote.
        tip->SetText("");
        this->Frame();
        EXPECT_STREQ(shown[i], tip->GetText()) << times[i];
    }
    // leaving the button stops the timer
    this->MoveMouse(0.5f, 0.9f);
    this->Frame();
    this->MoveMouse(0.5f, 0.4f);
    // A full second has passed since the first hover, but leaving the button restarted the timer,
    // so no tip shows yet.
    this->server->SetTime(11.0);
    tip->SetText("");
    this->Frame();
    EXPECT_STREQ("", tip->GetText());
    // The label made with New is released here.
    tip->Release();
}

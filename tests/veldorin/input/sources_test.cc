//------------------------------------------------------------------------------
//  The four source kinds, driven by raw engine events through the input
//  server: presses, clicks, double clicks and focus changes of buttons,
//  keys with auto-repeat and muting, smoothed axes, the mouse position.
//------------------------------------------------------------------------------
#include "support/veldorin/inputtest.h"

#include "input/buttonsource.h"
#include "input/keysource.h"
#include "input/ninputevent.h"
#include "support/testenv.h"

#include <vector>

using inputtest::InputTest;
using inputtest::Sink;

namespace
{
/// the button queries of a mapping as "d u p c" letters, "-" for false
std::string Queries(Input::Server* input, const char* name)
{
    std::string text;
    text += input->GetButtonDown(name) ? "d" : "-";
    text += input->GetButtonUp(name) ? "u" : "-";
    text += input->GetButtonPressed(name) ? "p" : "-";
    text += input->GetButtonClicked(name) ? "c" : "-";
    return text;
}
}

TEST_F(InputTest, APressAndReleaseInOneFrameGiveDownUpAndClick)
{
    Ptr<Sink> sink = this->Listen("mouseLMB", "mouse0:btn0");
    std::vector<Ptr<Input::Event>> kept;
    sink->onEvent = [&kept](Input::Event* event) { kept.push_back(event); };
    this->MouseButton(nInputEvent::ButtonDown, 0, 0.25f, 0.75f);
    this->MouseButton(nInputEvent::ButtonUp, 0, 0.5f, 0.5f);
    this->Frame();
    EXPECT_EQ("down up click", sink->Take());
    EXPECT_EQ("du-c", Queries(this->input, "mouseLMB"));

    // the window's button numbers become button types, with the position
    ASSERT_EQ(5u, kept.size());
    Input::Event* down = kept[1];
    Input::Event* up = kept[2];
    Input::Event* click = kept[3];
    EXPECT_EQ(Input::Event::LeftButton, down->GetButton());
    EXPECT_TRUE(down->HasMousePos());
    EXPECT_EQ(0.25f, down->GetMousePos().x);
    EXPECT_EQ(0.75f, down->GetMousePos().y);
    EXPECT_EQ(0.5f, click->GetMousePos().x);
    EXPECT_EQ(this->input->GetMapping("mouseLMB"), down->GetMapping());
    // the click relates the release, then the press; the release its click
    ASSERT_EQ(2, click->GetNumRelatedEvents());
    EXPECT_EQ(up, click->GetRelatedEventAt(0));
    EXPECT_EQ(down, click->GetRelatedEventAt(1));
    ASSERT_EQ(1, up->GetNumRelatedEvents());
    EXPECT_EQ(click, up->GetRelatedEventAt(0));
    kept.clear();

    this->Frame();
    EXPECT_EQ("", sink->Take());
    EXPECT_EQ("----", Queries(this->input, "mouseLMB"));
}

TEST_F(InputTest, AButtonHeldOverThreeFramesIsPressedInBetween)
{
    Ptr<Sink> rmb = this->Listen("mouseRMB", "mouse0:btn1");
    Ptr<Sink> wheel = this->Listen("mouseWheelDown", "relmouse0:+zbtn");
    const struct
    {
        nInputEvent::Type raw;  // NoType: nothing happens in the frame
        const char* events;
        const char* queries;
    } frames[] = {
        {nInputEvent::ButtonDown, "down pressed", "d-p-"},
        {nInputEvent::NoType, "pressed", "--p-"},
        {nInputEvent::ButtonUp, "up click", "-u-c"},
        {nInputEvent::NoType, "", "----"},
    };
    int frameNumber = 1;
    for (const auto& frame : frames)
    {
        if (nInputEvent::NoType != frame.raw)
        {
            this->MouseButton(frame.raw, 1);
        }
        this->Frame();
        EXPECT_EQ(frame.events, rmb->Take()) << "frame " << frameNumber;
        EXPECT_EQ(frame.queries, Queries(this->input, "mouseRMB")) << "frame " << frameNumber;
        frameNumber++;
    }
    // the relative mouse's wheel notch is a press and release in one frame;
    // its buttons have no window position
    std::vector<Ptr<Input::Event>> kept;
    wheel->onEvent = [&kept](Input::Event* event) { kept.push_back(event); };
    const int wheelDevice = nInputEvent::RelMouse;
    const int button = static_cast<Input::ButtonSource*>(this->input->GetMapping("mouseWheelDown")->GetInputSource())
                           ->GetButton();
    this->Link(nInputEvent::ButtonDown, wheelDevice, button);
    this->Link(nInputEvent::ButtonUp, wheelDevice, button);
    this->Frame();
    EXPECT_EQ("down up click", wheel->Take());
    ASSERT_EQ(5u, kept.size());
    EXPECT_FALSE(kept[1]->HasMousePos());
    EXPECT_EQ(Input::Event::NoButton, kept[1]->GetButton());
}

// the window's double click arrives as down, up, double click, up
TEST_F(InputTest, AWindowDoubleClickGivesASecondPressRelatedToIt)
{
    Ptr<Sink> sink = this->Listen("mouseMMB", "mouse0:btn2");
    std::vector<Ptr<Input::Event>> kept;
    sink->onEvent = [&kept](Input::Event* event) { kept.push_back(event); };
    this->MouseButton(nInputEvent::ButtonDown, 2);
    this->MouseButton(nInputEvent::ButtonUp, 2);
    this->MouseButton(nInputEvent::ButtonDoubleClick, 2);
    this->MouseButton(nInputEvent::ButtonUp, 2);
    this->Frame();
    EXPECT_EQ("down up click down dbl up click", sink->Take());
    ASSERT_EQ(9u, kept.size());
    Input::Event* secondDown = kept[4];
    Input::Event* dbl = kept[5];
    EXPECT_EQ(Input::Event::MiddleButton, dbl->GetButton());
    ASSERT_EQ(1, secondDown->GetNumRelatedEvents());
    EXPECT_EQ(dbl, secondDown->GetRelatedEventAt(0));
    EXPECT_TRUE(static_cast<Input::ButtonSource*>(this->input->GetMapping("mouseMMB")->GetInputSource())
                    ->GetButtonDoubleClicked());
    EXPECT_FALSE(this->input->GetButtonPressed("mouseMMB"));

    // a second release without a press of its own relates the double click
    this->MouseButton(nInputEvent::ButtonDown, 2);
    this->MouseButton(nInputEvent::ButtonDoubleClick, 2);
    this->MouseButton(nInputEvent::ButtonUp, 2);
    this->Frame();
    EXPECT_EQ("down down dbl up pressed", sink->Take());
    EXPECT_TRUE(this->input->GetButtonPressed("mouseMMB"));
    this->MouseButton(nInputEvent::ButtonUp, 2);
    this->Frame();
    EXPECT_EQ("up click", sink->Take());
    EXPECT_FALSE(this->input->GetButtonPressed("mouseMMB"));
}

TEST_F(InputTest, ChangingTheWindowFocusReleasesHeldButtonsAndKeys)
{
    Ptr<Sink> lmb = this->Listen("mouseLMB", "mouse0:btn0");
    Ptr<Sink> space = this->Listen("space", "keyb0:space");
    this->MouseButton(nInputEvent::ButtonDown, 0);
    this->KeyDown("space");
    this->Frame();
    EXPECT_EQ("down pressed", lmb->Take());
    EXPECT_EQ("down pressed", space->Take());

    this->Focus(false);
    this->Frame();
    EXPECT_EQ("up click", lmb->Take());
    EXPECT_EQ("-u-c", Queries(this->input, "mouseLMB"));
    // the key's release went to another window: the focus change ends it
    EXPECT_EQ("up click", space->Take());
    EXPECT_EQ("-u-c", Queries(this->input, "space"));

    // nothing held: gaining the focus back changes nothing
    this->Focus(true);
    this->Frame();
    EXPECT_EQ("", lmb->Take());
    EXPECT_EQ("", space->Take());
}

TEST_F(InputTest, AKeyHeldWithAutoRepeatGoesDownOnceThenStaysPressed)
{
    Ptr<Sink> sink = this->Listen("space", "keyb0:space");
    this->KeyDown("space");
    this->KeyDown("space");
    this->Frame();
    EXPECT_EQ("down pressed", sink->Take());
    EXPECT_EQ("d-p-", Queries(this->input, "space"));
    this->KeyDown("space");
    this->KeyDown("tab");
    this->Frame();
    EXPECT_EQ("pressed", sink->Take());
    EXPECT_EQ("--p-", Queries(this->input, "space"));
    this->KeyDown("space");
    this->KeyUp("space");
    this->Frame();
    EXPECT_EQ("up click", sink->Take());
    EXPECT_EQ("-u-c", Queries(this->input, "space"));
}

// a text field that listens to the characters takes the keyboard: key
// mappings stay quiet, characters still reach every key mapping's sinks
TEST_F(InputTest, ASinkOnTheCharactersMutesTheKeysButNotTheCharacters)
{
    Ptr<Sink> space = this->Listen("space", "keyb0:space");
    this->input->AddMapping("textinput", "keyb0:characters");
    this->input->AddMapping("moreText", "keyb0:characters");
    const int before = Input::KeySource::GetMuteKeyButtons();
    Ptr<Sink> field = Sink::Create();
    this->input->AttachInputSink("textinput", 10, field);
    this->input->AttachInputSink("moreText", 10, field);
    EXPECT_EQ(before + 2, Input::KeySource::GetMuteKeyButtons());

    this->KeyDown("space");
    this->Char(' ');
    this->KeyUp("space");
    this->Frame();
    EXPECT_EQ("char=32", space->Take());
    EXPECT_EQ("----", Queries(this->input, "space"));
    EXPECT_EQ("char=32 char=32", field->Take());

    this->input->RemoveInputSink("textinput", field);
    this->input->RemoveInputSink("moreText", field);
    EXPECT_EQ(before, Input::KeySource::GetMuteKeyButtons());
    this->KeyDown("space");
    this->Char('x');
    this->KeyUp("space");
    this->Frame();
    EXPECT_EQ("down char=120 up click", space->Take());

    // a counted source that goes gives its count back
    this->input->AttachInputSink("textinput", 10, field);
    EXPECT_EQ(before + 1, Input::KeySource::GetMuteKeyButtons());
    this->input->Close();
    EXPECT_EQ(before, Input::KeySource::GetMuteKeyButtons());
}

TEST_F(InputTest, AnAxisKeepsItsMovementForFiveFrames)
{
    Ptr<Sink> sink = this->Listen("mouseRight", "relmouse0:+x");
    const int axis = 1;
    this->Axis(nInputEvent::RelMouse, axis, 10.0f);
    this->Axis(nInputEvent::RelMouse, 0, 7.0f);  // the other half axis
    this->Frame();
    EXPECT_EQ("axis=2", sink->Take());
    for (int frame = 2; frame <= 5; frame++)
    {
        this->Frame();
        EXPECT_EQ(2.0f, this->input->GetSlider("mouseRight")) << "frame " << frame;
        EXPECT_EQ("", sink->Take()) << "frame " << frame;
    }
    this->Frame();
    EXPECT_EQ(0.0f, this->input->GetSlider("mouseRight"));

    // a value equal to the sum so far is a repeat; others add up
    const struct
    {
        std::vector<float> values;
        float sum;
    } cases[] = {{{3.0f, 3.0f}, 3.0f}, {{3.0f, 5.0f}, 8.0f}, {{3.0f, 6.0f, 9.0f}, 9.0f}, {{0.0f}, 0.0f}};
    for (const auto& c : cases)
    {
        for (int frame = 0; frame < 5; frame++)
        {
            this->Frame();
        }
        sink->Take();
        for (float value : c.values)
        {
            this->Axis(nInputEvent::RelMouse, axis, value);
        }
        this->Frame();
        EXPECT_FLOAT_EQ(c.sum * 0.2f, this->input->GetSlider("mouseRight")) << c.values.size();
    }
}

TEST_F(InputTest, TheMouseSourceReportsAMoveOnlyWhenThePositionChanged)
{
    Ptr<Sink> sink = this->Listen("mousePosition", "mouse0:position");
    std::vector<Ptr<Input::Event>> kept;
    sink->onEvent = [&kept](Input::Event* event) { kept.push_back(event); };
    this->MouseMove(0.1f, 0.2f, 80, 120);
    this->MouseMove(0.5f, 0.5f, 400, 300);
    this->Frame();
    EXPECT_EQ("move=0.5,0.5", sink->Take());
    ASSERT_EQ(3u, kept.size());
    EXPECT_EQ(400, kept[1]->GetAbsMousePosX());
    EXPECT_EQ(300, kept[1]->GetAbsMousePosY());
    kept.clear();

    const struct
    {
        float x;
        int absX;
        const char* events;
    } moves[] = {
        {0.5f + 1e-7f, 400, ""},             // within the tolerance
        {0.5f + 1e-7f, 401, "move=0.5,0.5"},  // a pixel further
        {0.75f, 401, "move=0.75,0.5"},
    };
    for (const auto& move : moves)
    {
        this->MouseMove(move.x, 0.5f, move.absX, 300);
        this->Frame();
        EXPECT_EQ(move.events, sink->Take()) << move.x << " " << move.absX;
    }
    kept.clear();
    EXPECT_OSTREL_FATAL(this->input->GetButtonDown("mousePosition"), "VIRTUAL!");
    EXPECT_OSTREL_FATAL(this->input->GetSlider("mousePosition"), "VIRTUAL!");
}

// each source reads its own device's events and the focus changes, in the
// order they were linked, however the devices' events interleave
TEST_F(InputTest, InterleavedDevicesReachEachMappingInTheirOrder)
{
    Ptr<Sink> lmb = this->Listen("mouseLMB", "mouse0:btn0");
    Ptr<Sink> space = this->Listen("space", "keyb0:space");
    Ptr<Sink> right = this->Listen("mouseRight", "relmouse0:+x");
    const int axis = 1;
    this->MouseButton(nInputEvent::ButtonDown, 0);
    this->Axis(nInputEvent::RelMouse, axis, 3.0f);
    this->KeyDown("space");
    // the same axis and button numbers on a joystick belong to none of them
    this->Axis(nInputEvent::Joystick, axis, 5.0f);
    this->Link(nInputEvent::ButtonUp, nInputEvent::Joystick, 0);
    this->Focus(false);
    this->Axis(nInputEvent::RelMouse, axis, 4.0f);
    this->KeyDown("space");
    this->MouseButton(nInputEvent::ButtonDown, 0);
    this->Frame();
    // the focus change comes between the two presses of each
    EXPECT_EQ("down up click down pressed", lmb->Take());
    EXPECT_EQ("down up click down pressed", space->Take());
    // 3 and then 4, the joystick's 5 left out
    EXPECT_EQ("axis=1.4", right->Take());
}

//------------------------------------------------------------------------------
//  Input::Server: opening, mappings made from device channels, the frame's
//  phases, the queries by name and the mouse position.
//------------------------------------------------------------------------------
#include "support/veldorin/inputtest.h"

#include "input/axissource.h"
#include "input/buttonsource.h"
#include "input/keysource.h"
#include "input/mousesource.h"
#include "input/ninputserver.h"
#include "input/nkey.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "support/testenv.h"

using inputtest::InputTest;
using inputtest::Sink;

TEST_F(InputTest, OpenRunsOnMapInputAndCloseReleasesEveryMapping)
{
    // The fixture's opening of the server has already written "OnMapInput ran" to the log, so
    // opening a second time is fatal.
    EXPECT_NE(std::string::npos, this->TakeLog().find("OnMapInput ran"));
    EXPECT_OSTREL_FATAL(this->input->Open(), "!this->isOpen");
    Ptr<Sink> sink = this->Listen("space", "keyb0:space");
    // A mapping holds the sink alongside the test's own Ptr, which Close releases, leaving only
    // the test's reference.
    EXPECT_LT(1, sink->GetRefCount());
    this->input->Close();
    EXPECT_EQ(1, sink->GetRefCount());
    EXPECT_EQ(0, this->input->GetNumMappings());
    // Once closed, both a second Close and any query by name are fatal.
    EXPECT_OSTREL_FATAL(this->input->Close(), "this->isOpen");
    EXPECT_OSTREL_FATAL(this->input->GetButtonDown("space"), "this->isOpen");
}

TEST_F(InputTest, TheEngineChannelPicksTheSourceKind)
{
    const struct
    {
        const char* channel;
        const Foundation::Rtti* kind;
        int deviceId;
        int number;  // key, button or axis; -1 for none
    } cases[] = {
        {"keyb0:space", &Input::KeySource::RTTI, nInputEvent::Keyboard, N_KEY_SPACE},
        {"keyb0:characters", &Input::KeySource::RTTI, nInputEvent::Keyboard, -1},
        {"mouse0:position", &Input::MouseSource::RTTI, nInputEvent::Mouse, -1},
        {"mouse0:btn2", &Input::ButtonSource::RTTI, nInputEvent::Mouse, 2},
        {"relmouse0:+x", &Input::AxisSource::RTTI, nInputEvent::RelMouse, 1},
        {"relmouse0:-y", &Input::AxisSource::RTTI, nInputEvent::RelMouse, 2},
        {"relmouse0:btn1", &Input::ButtonSource::RTTI, nInputEvent::RelMouse, 1},
        // runs of separators count as one
        {"keyb0::esc", &Input::KeySource::RTTI, nInputEvent::Keyboard, N_KEY_ESC},
    };
    // The running index gives each case its own name, m0, m1 and so on, because adding an existing
    // mapping name is fatal.
    int index = 0;
    for (const auto& c : cases)
    {
        const nString name = ("m" + std::to_string(index++)).c_str();
        this->input->AddMapping(name, c.channel);
        Input::Mapping* mapping = this->input->GetMapping(name);
        ASSERT_TRUE(mapping->HasInputSource()) << c.channel;
        Input::Source* source = mapping->GetInputSource();
        EXPECT_EQ(c.kind, source->GetRtti()) << c.channel;
        EXPECT_EQ(c.deviceId, source->GetDeviceId()) << c.channel;
        // MouseSource has no getter for a number here, so it stays at -1, matching the -1 in its
        // row of the table.
        int number = -1;
        if (source->IsA(&Input::KeySource::RTTI))
        {
            number = static_cast<Input::KeySource*>(source)->GetKey();
        }
        else if (source->IsA(&Input::ButtonSource::RTTI))
        {
            number = static_cast<Input::ButtonSource*>(source)->GetButton();
        }
        else if (source->IsA(&Input::AxisSource::RTTI))
        {
            number = static_cast<Input::AxisSource*>(source)->GetAxis();
        }
        EXPECT_EQ(c.number, number) << c.channel;
    }
    // The "characters" channel makes a key source for characters, while "space" makes one for a
    // single key.
    EXPECT_TRUE(static_cast<Input::KeySource*>(this->input->GetMapping("m1")->GetInputSource())->IsCharacterSource());
    EXPECT_FALSE(static_cast<Input::KeySource*>(this->input->GetMapping("m0")->GetInputSource())->IsCharacterSource());
    // Neither the characters channel nor the position channel exists as an engine node, yet both
    // of their mappings got a source, so the server builds these two without one.
    EXPECT_EQ(nullptr, nKernelServer::Instance()->Lookup("/sys/share/input/devs/keyb0/channels/characters"));
    EXPECT_EQ(nullptr, nKernelServer::Instance()->Lookup("/sys/share/input/devs/mouse0/channels/position"));
}

// a channel the engine does not publish: the mapping exists, silently,
// and answers false and 0
TEST_F(InputTest, AMappingWithoutEngineChannelHasNoSourceAndAnswersNothing)
{
    // The log is emptied first so that the empty log below proves neither mapping was reported.
    this->TakeLog();
    // The key name is unknown, and no device joy7 is published.
    Ptr<Sink> sink = this->Listen("fire", "keyb0:nosuchkey");
    this->Listen("pad", "joy7:btn0");
    EXPECT_EQ("", this->TakeLog());
    EXPECT_FALSE(this->input->GetMapping("fire")->HasInputSource());
    EXPECT_FALSE(this->input->GetMapping("pad")->HasInputSource());
    // Asking for the source of a mapping that has none is fatal, so HasInputSource has to be
    // checked first.
    EXPECT_OSTREL_FATAL(this->input->GetMapping("fire")->GetInputSource(), "this->inputSource != 0");

    // A real key in the frame does not reach these mappings: every button query answers false and
    // the slider answers 0.
    this->KeyDown("space");
    this->Frame();
    EXPECT_FALSE(this->input->GetButtonDown("fire"));
    EXPECT_FALSE(this->input->GetButtonUp("fire"));
    EXPECT_FALSE(this->input->GetButtonPressed("fire"));
    EXPECT_FALSE(this->input->GetButtonClicked("fire"));
    EXPECT_EQ(0.0f, this->input->GetSlider("fire"));
    // its sinks still get the frame's markers
    EXPECT_EQ("begin end", sink->Take(true));
}

TEST_F(InputTest, AChannelNotWrittenAsDeviceColonChannelIsReportedAndMakesNoMapping)
{
    // The channels are one part, three parts, no parts and four parts; since runs of separators
    // count as one, ":" splits into nothing.
    const char* const channels[] = {"keyb0", "keyb0:space:extra", ":", "a:b:c:d"};
    for (const char* channel : channels)
    {
        // Each channel's report is read from a freshly emptied log.
        this->TakeLog();
        this->input->AddMapping("broken", channel);
        EXPECT_FALSE(this->input->HasMapping("broken")) << channel;
        EXPECT_NE(std::string::npos, this->TakeLog().find(std::string("device channel '") + channel +
                                                          "' of mapping 'broken' is not 'device:channel'"))
            << channel;
    }
    // Empty names and empty channels are fatal instead of reported.
    EXPECT_OSTREL_FATAL(this->input->AddMapping("", "keyb0:space"), "mappingName.IsValid()");
    EXPECT_OSTREL_FATAL(this->input->AddMapping("x", ""), "deviceChannel.IsValid()");
    this->input->AddMapping("twice", "keyb0:space");
    // The parentheses are escaped because the expected message is matched as a pattern.
    EXPECT_OSTREL_FATAL(this->input->AddMapping("twice", "keyb0:tab"), "!this->HasMapping\\(mappingName\\)");
}

TEST_F(InputTest, AChannelOfAnUnhandledTypeIsFatal)
{
    // The channel node is created with a type value for which the server has no source kind.
    static_cast<nEnv*>(nKernelServer::Instance()->New("nenv", "/sys/share/input/devs/keyb0/channels/wobble"))
        ->SetS("devid=65536 type=3 key=1");
    EXPECT_OSTREL_FATAL(this->input->AddMapping("wobble", "keyb0:wobble"),
                        "Unhandled nInputType of devicechannel 'keyb0:wobble'!");
    // This channel omits the key= entry that the one above has, and the mapping fails on the
    // "found" check.
    static_cast<nEnv*>(nKernelServer::Instance()->New("nenv", "/sys/share/input/devs/keyb0/channels/half"))
        ->SetS("devid=65536 type=0");
    EXPECT_OSTREL_FATAL(this->input->AddMapping("half", "keyb0:half"), "expression: found\n");
}

TEST_F(InputTest, AButtonQueryForAMissingMappingEndsTheProgramNamingIt)
{
    // Each button query names itself and the missing mapping in its fatal message.
    EXPECT_OSTREL_FATAL(this->input->GetButtonDown("jump"), "Server::GetButtonDown: mapping 'jump' does not exist!");
    EXPECT_OSTREL_FATAL(this->input->GetButtonUp("jump"), "Server::GetButtonUp: mapping 'jump' does not exist!");
    EXPECT_OSTREL_FATAL(this->input->GetButtonPressed("jump"),
                        "Server::GetButtonPressed: mapping 'jump' does not exist!");
    EXPECT_OSTREL_FATAL(this->input->GetButtonClicked("jump"),
                        "Server::GetButtonClicked: mapping 'jump' does not exist!");
    // An empty name is rejected before any lookup.
    EXPECT_OSTREL_FATAL(this->input->GetButtonDown(""), "mappingName.IsValid()");
}

// the start-up script mapped the engine state "thrust" to the wheel axis,
// which the relative mouse's frame leaves alone
TEST_F(InputTest, ASliderQueryForAMissingMappingFallsBackToTheEngineState)
{
    // Unlike the button queries, a missing mapping here is not fatal: it logs a fallback line and
    // returns the engine's value, which is 0 while nothing has moved.
    this->TakeLog();
    EXPECT_EQ(0.0f, this->input->GetSlider("steer"));
    EXPECT_NE(std::string::npos,
              this->TakeLog().find("Server::GetSlider: fallback to ostrel input for mapping 'steer'!"));

    // This moves relative mouse axis 5 by 4 during one frame.
    this->Axis(nInputEvent::RelMouse, 5, 4.0f);
    this->Frame();
    // The engine is read directly so the server's answer can be compared with it, and each
    // fallback is logged again.
    const float engineValue = nInputServer::Instance()->GetSlider("thrust");
    EXPECT_NE(0.0f, engineValue);
    EXPECT_EQ(engineValue, this->input->GetSlider("thrust"));
    EXPECT_NE(std::string::npos,
              this->TakeLog().find("Server::GetSlider: fallback to ostrel input for mapping 'thrust'!"));
}

TEST_F(InputTest, UntouchedButtonsAreUpAndUntouchedAxesAtZero)
{
    this->input->AddMapping("space", "keyb0:space");
    this->input->AddMapping("mouseLeft", "relmouse0:-x");
    this->input->AddMapping("mouseLMB", "mouse0:btn0");
    // Three frames in a row check that nothing builds up from frame to frame.
    for (int frame = 0; frame < 3; frame++)
    {
        this->Frame();
        EXPECT_FALSE(this->input->GetButtonPressed("space"));
        EXPECT_FALSE(this->input->GetButtonDown("mouseLMB"));
        EXPECT_EQ(0.0f, this->input->GetSlider("mouseLeft"));
    }
    // A slider query on a key mapping, or a button query on an axis mapping, reaches a method that
    // this kind of source lacks, and it is fatal.
    EXPECT_OSTREL_FATAL(this->input->GetSlider("space"), "VIRTUAL!");
    EXPECT_OSTREL_FATAL(this->input->GetButtonDown("mouseLeft"), "VIRTUAL!");
}

TEST_F(InputTest, TheServerKeepsTheMousePositionSeenOnMousePosition)
{
    this->input->AddMapping("mousePosition", "mouse0:position");
    // The server itself is attached as a sink at priority 0, which is how it sees the position
    // events.
    this->input->AttachInputSink("mousePosition", 0, this->input);
    // Before any move, the position reads 0.
    EXPECT_EQ(0.0f, this->input->GetMousePos().x);
    // The move gives both relative coordinates and pixels, and the server keeps the relative pair.
    this->MouseMove(0.5f, 0.5f, 400, 300);
    this->Frame();
    EXPECT_EQ(0.5f, this->input->GetMousePos().x);
    EXPECT_EQ(0.5f, this->input->GetMousePos().y);
    // other events leave it alone, a later move overwrites it
    this->MouseButton(nInputEvent::ButtonDown, 0, 0.1f, 0.1f);
    this->Frame();
    EXPECT_EQ(0.5f, this->input->GetMousePos().x);
    this->MouseMove(0.25f, 1.0f, 200, 600);
    this->Frame();
    EXPECT_EQ(0.25f, this->input->GetMousePos().x);
    EXPECT_EQ(1.0f, this->input->GetMousePos().y);
    // The server is detached again, undoing the attach made earlier in this test.
    this->input->RemoveInputSink("mousePosition", this->input);
}

// every sink: its begin-frame marker before the events of all mappings,
// its end-frame marker after them, once per mapping, also without input
TEST_F(InputTest, EachFramePhaseRunsForAllMappingsBeforeTheNext)
{
    std::string all;
    Ptr<Sink> shared = Sink::Create();
    // The frame markers carry no mapping, so they show as bare words, while the other events are
    // prefixed with the name of their mapping.
    shared->onEvent = [&all](Input::Event* event) {
        all += (all.empty() ? "" : " ") +
               (event->GetMapping() ? std::string(event->GetMapping()->GetName().Get()) + "." : std::string()) +
               inputtest::Word(event);
    };
    this->input->AddMapping("space", "keyb0:space");
    this->input->AddMapping("tab", "keyb0:tab");
    this->input->AttachInputSink("space", 0, shared);
    Ptr<Sink> tabSink = Sink::Create();
    // AttachInputSink returns the mapping it attached to.
    Input::Mapping* tab = this->input->AttachInputSink("tab", 0, tabSink);
    EXPECT_EQ(this->input->GetMapping("tab"), tab);
    // shared now listens on both mappings, so it gets two begin markers and two end markers each
    // frame.
    this->input->AttachInputSink("tab", 0, shared);

    // Tab goes down before space, yet space's events come first, so the order follows the
    // mappings, not the order the keys went down.
    this->KeyDown("tab");
    this->KeyDown("space");
    this->Frame();
    EXPECT_EQ("begin begin space.down space.pressed tab.down tab.pressed end end", all);
    EXPECT_EQ("begin down pressed end", tabSink->Take(true));
    all.clear();
    // With both keys still held, the second frame has only pressed events and no down events.
    this->Frame();
    EXPECT_EQ("begin begin space.pressed tab.pressed end end", all);
    EXPECT_EQ("begin pressed end", tabSink->Take(true));
    // With every sink removed, a frame delivers nothing at all, markers included.
    this->input->RemoveInputSink("tab", tabSink);
    this->input->RemoveInputSink("tab", shared);
    this->input->RemoveInputSink("space", shared);
    all.clear();
    this->Frame();
    EXPECT_EQ("", all);
    EXPECT_EQ("", tabSink->Take(true));
}

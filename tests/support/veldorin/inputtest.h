#ifndef TESTS_SUPPORT_VELDORIN_INPUTTEST_H
#define TESTS_SUPPORT_VELDORIN_INPUTTEST_H
//------------------------------------------------------------------------------
//  A fixture for tests of the framework's input layer and of what stands on
//  it: an opened foundation server (its engine input server with the
//  window's keyboard and mouse and the relative mouse) and an opened
//  Input::Server without mappings. Raw engine events are linked the way the
//  window handler links them; Frame() runs the input server's Trigger.
//
//  The start-up script's "OnMapInput" prints "OnMapInput ran" and maps the
//  engine state "thrust" to the relative mouse's wheel axis "+z".
//
//  A recording sink writes every event it gets as a short word, one frame's
//  words separated by blanks: "begin", "end", "down", "up", "click", "dbl",
//  "pressed", "axis=<value>", "move=<x>,<y>", "char=<code>".
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "input/event.h"
#include "input/ninputevent.h"
#include "input/server.h"
#include "message/port.h"
#include "support/capturelog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Foundation
{
class Server;
}

namespace inputtest
{
class Sink : public Message::Port
{
    VL_DECLARE_CLASS(Sink)
public:
    virtual ~Sink() {}
    bool Accepts(Message::Msg* msg) override { return msg->CheckId(Input::Event::Id); }
    void HandleMessage(Message::Msg* msg) override;

    /// the words since the last call, markers left out unless asked for
    std::string Take(bool withMarkers = false);

    /// what the sink got, markers included, since the last Take
    std::string words;
    /// called with each event after it was written down
    std::function<void(Input::Event*)> onEvent;
};

/// an event as the sink writes it
std::string Word(const Input::Event* event);

/// a raw event linked into the engine's list, as the window handler and
/// the devices link them
nInputEvent* LinkRawEvent(nInputEvent::Type type, int deviceId, int key);

class InputTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// adds the mapping and a recording sink of it at priority 0
    Ptr<Sink> Listen(const char* mappingName, const char* deviceChannel);

    nInputEvent* Link(nInputEvent::Type type, int deviceId, int key);
    void KeyDown(const char* keyName);
    void KeyUp(const char* keyName);
    void Char(int c);
    /// a button event of the window's mouse at a window-relative position
    void MouseButton(nInputEvent::Type type, int button, float x = 0.25f, float y = 0.75f);
    void MouseMove(float x, float y, int absX, int absY);
    void Axis(int deviceId, int axis, float value);
    void Focus(bool gained);
    /// the input step of one frame
    void Frame();
    /// the printed and messaged texts since the last call
    std::string TakeLog();

    Foundation::Server* foundation = nullptr;
    Ptr<Input::Server> input;
    testenv::CaptureLog capture;
};
}
#endif

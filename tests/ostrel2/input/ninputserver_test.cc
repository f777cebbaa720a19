//------------------------------------------------------------------------------
//  Input server: events, devices, mappings and input states, with events
//  injected the way the window handler links them.
//------------------------------------------------------------------------------
#include "input/ninputmapping.h"
#include "input/ninputstate.h"
#include "input/nkey.h"
#include "support/cmdcall.h"
#include "support/inputworld.h"
#include "support/testenv.h"

#include <string>
#include <vector>

namespace
{
// Works through the server alone: the fixture's helpers link events as the window handler does,
// run a frame, and read the states that the mappings set.
class InputServerTest : public InputWorld
{
protected:
    /// the string of a channel description, or "<missing>"
    std::string Desc(const std::string& path)
    {
        nRoot* obj = this->ks->Lookup(path.c_str());
        return obj ? static_cast<nEnv*>(obj)->GetS() : "<missing>";
    }
    int NumChildren(const char* path)
    {
        int n = 0;
        // The path must exist, because the lookup's result is used as it is.
        for (nRoot* c = this->ks->Lookup(path)->GetHead(); c; c = c->GetSucc())
        {
            n++;
        }
        return n;
    }
    /// "1" or "0" per state, in order
    std::string Buttons(const std::vector<const char*>& stateNames)
    {
        // One character per state, so a whole set of buttons compares as one string.
        std::string bits;
        for (const char* name : stateNames)
        {
            bits += this->input->GetButton(name) ? "1" : "0";
        }
        return bits;
    }
};

TEST_F(InputServerTest, KeyCodesAndKeyboardChannels)
{
    const struct
    {
        const char* name;
        int code;
    } keys[] = {
        {"bs", 4},     {"return", 6},  {"ctrl", 8},   {"esc", 12},    {"space", 13},    {"left", 18}, {"up", 19},
        {"right", 20}, {"down", 21},   {"insert", 26}, {"delete", 27}, {"1", 29},       {"0", 38},    {"a", 39},
        {"z", 64},     {"num0", 68},   {"divide", 83}, {"f1", 84},     {"f24", 107},    {"equality", 120},
    };
    for (const auto& k : keys)
    {
        // Each named key maps to its code and back, and has a keyb0 channel whose description
        // carries that code.
        EXPECT_EQ(k.code, nKeyFromName(k.name)) << k.name;
        EXPECT_STREQ(k.name, nKeyToName(k.code));
        EXPECT_EQ("devid=65536 type=0 key=" + std::to_string(k.code),
                  Desc(std::string("/sys/share/input/devs/keyb0/channels/") + k.name));
    }
    EXPECT_EQ(117, NumChildren("/sys/share/input/devs/keyb0/channels"));
    // the mouse buttons have codes but no names
    EXPECT_EQ(nullptr, nKeyToName(N_KEY_MBUTTON));
    // 121 follows the highest code in the table, 120 for equality, and has no name either.
    EXPECT_EQ(nullptr, nKeyToName(121));
    EXPECT_EQ(N_KEY_NONE, nKeyFromName("nosuchkey"));
}

TEST_F(InputServerTest, DefaultDevicesDescribeThemselves)
{
    EXPECT_EQ("Keyboard 0", Desc("/sys/share/input/devs/keyb0/inst_name"));
    EXPECT_EQ("Default Keyboard", Desc("/sys/share/input/devs/keyb0/prod_name"));
    EXPECT_EQ("Mouse 0", Desc("/sys/share/input/devs/mouse0/inst_name"));
    EXPECT_EQ("Default Mouse", Desc("/sys/share/input/devs/mouse0/prod_name"));
    // The default mouse exports three buttons; each description carries the mouse id 131072 and
    // the button number.
    EXPECT_EQ(3, NumChildren("/sys/share/input/devs/mouse0/channels"));
    for (int b = 0; b < 3; b++)
    {
        EXPECT_EQ("devid=131072 type=5 btn=" + std::to_string(b),
                  Desc("/sys/share/input/devs/mouse0/channels/btn" + std::to_string(b)));
    }
    EXPECT_NE(nullptr, this->ks->Lookup("/sys/share/input/states"));
}

TEST_F(InputServerTest, ModifiersFireInTheirFrames)
{
    // per frame: 'D' a key_down, 'U' a key_up of "space"; expected button
    // of the state per frame
    const struct
    {
        const char* what;
        const char* modifier;
        std::vector<std::string> frames;
        const char* fires;
    } cases[] = {
        {"down: the press frame only, not the repeat", ".down", {"D", "", "D", "U", ""}, "10000"},
        {"pressed: from the press to the frame before the release", ".pressed", {"D", "", "D", "U", ""}, "11100"},
        {"up: the release frame", ".up", {"D", "", "U", ""}, "0010"},
        {"down and up in one frame fire down", ".down", {"DU", ""}, "10"},
        {"down and up in one frame fire up", ".up", {"DU", ""}, "10"},
        {"down and up in one frame are never pressed", ".pressed", {"DU", ""}, "00"},
        {"no modifier never fires", "", {"D", "", "U"}, "000"},
    };
    double time = 10.0;
    int caseNum = 0;
    for (const auto& c : cases)
    {
        // Each case gets a new state name. Mapping again in MapAll drops the previous case's pair,
        // so earlier cases fire nothing here.
        const std::string state = "fire" + std::to_string(caseNum++);
        MapAll({{std::string("keyb0:space") + c.modifier, state}});
        std::string fired;
        for (const std::string& frame : c.frames)
        {
            // A second 'D' with no 'U' between acts as a repeat: it neither fires .down again nor
            // ends .pressed.
            for (char ev : frame)
            {
                'D' == ev ? KeyDown(N_KEY_SPACE) : KeyUp(N_KEY_SPACE);
            }
            Frame(time += 0.1);
            const bool button = this->input->GetButton(state.c_str());
            fired += button ? "1" : "0";
            // The slider of a button state is 1 while the state fires and 0 otherwise.
            EXPECT_EQ(button ? 1.0f : 0.0f, this->input->GetSlider(state.c_str())) << c.what;
        }
        EXPECT_EQ(c.fires, fired) << c.what;
    }
}

// Two presses fire .double when the second comes within the double-click time of the first, which
// is 0.5 s unless changed: a gap of 0.3 s fires, a gap of 0.6 s does not.
TEST_F(InputServerTest, DoubleNeedsTwoPressesWithinTheDoubleClickTime)
{
    const struct
    {
        double firstPress;
        double gap;
        bool fires;
    } cases[] = {
        // the very first press of a young clock is no double click
        {0.1, 0.3, true},
        {20.0, 0.6, false},
    };
    int caseNum = 0;
    for (const auto& c : cases)
    {
        const std::string state = "dbl" + std::to_string(caseNum++);
        MapAll({{"keyb0:space.double", state}});
        KeyDown(N_KEY_SPACE);
        // The first press alone never fires.
        Frame(c.firstPress);
        EXPECT_FALSE(this->input->GetButton(state.c_str()));
        KeyUp(N_KEY_SPACE);
        Frame(c.firstPress + 0.1);
        KeyDown(N_KEY_SPACE);
        Frame(c.firstPress + c.gap);
        EXPECT_EQ(c.fires, this->input->GetButton(state.c_str())) << "gap " << c.gap;
        KeyUp(N_KEY_SPACE);
        // Releasing the key leaves it up, so the next case starts from rest.
        Frame(c.firstPress + c.gap + 0.1);
    }
}

TEST_F(InputServerTest, LongPressEndsWithItsRelease)
{
    // Pressed at 10.0, neither state fires at 10.5 and both fire at 11.2, so the long-press time
    // lies between 0.5 and 1.2 s. .longdown fires in one frame only; .long fires in every frame
    // while the key stays down.
    MapAll({{"keyb0:space.longdown", "ld"}, {"keyb0:space.long", "lg"}});
    const std::vector<const char*> states = {"ld", "lg"};
    KeyDown(N_KEY_SPACE);
    Frame(10.0);
    EXPECT_EQ("00", Buttons(states));
    Frame(10.5);
    EXPECT_EQ("00", Buttons(states));
    Frame(11.2);
    EXPECT_EQ("11", Buttons(states)) << "past the long-press time";
    Frame(11.5);
    EXPECT_EQ("01", Buttons(states)) << "longdown fires once";
    KeyUp(N_KEY_SPACE);
    Frame(11.6);
    EXPECT_EQ("00", Buttons(states));
    Frame(11.7);
    EXPECT_EQ("00", Buttons(states)) << "long stays off after the release";
    // The second press at 12.0 has been held 1.5 s by 13.5, past the long-press time again.
    KeyDown(N_KEY_SPACE);
    Frame(12.0);
    Frame(13.5);
    EXPECT_EQ("11", Buttons(states)) << "a second long press reports longdown again";
}

// An axis state's slider is the frame's last value clamped to 0..1, and it holds while no event
// comes; its button never fires.
TEST_F(InputServerTest, AxisSliderFollowsTheLastValueClamped)
{
    // The channel is exported by hand so that the mapping can name relmouse0:-x.
    ExportChannel("relmouse0", "-x", "devid=2097152 type=4 axis=0");
    MapAll({{"relmouse0:-x", "left"}});
    const int relmouse0 = nInputEvent::RelMouse;
    const struct
    {
        std::vector<std::pair<int, float>> events;
        float slider;
    } frames[] = {
        {{{0, 0.4f}}, 0.4f},
        {{{0, 0.2f}, {0, 1.7f}}, 1.0f},
        {{}, 1.0f},
        {{{1, 0.3f}}, 1.0f},
        {{{0, -0.5f}}, 0.0f},
    };
    double time = 10.0;
    // Frame by frame: 0.2 then 1.7 in one frame, so the last value wins and clamps to 1; no
    // events, so 1 holds; axis 1 is another channel and leaves the slider alone; -0.5 clamps to 0.
    for (const auto& f : frames)
    {
        for (const auto& e : f.events)
        {
            Axis(relmouse0, e.first, e.second);
        }
        Frame(time += 0.1);
        EXPECT_FLOAT_EQ(f.slider, this->input->GetSlider("left"));
        EXPECT_FALSE(this->input->GetButton("left"));
    }
}

TEST_F(InputServerTest, AtMostSixteenScriptCommandsRunPerFrame)
{
    this->input->BeginMap();
    // Seventeen .down mappings to script commands, all pressed in one frame: only the first 16
    // run.
    for (int i = 0; i < 17; i++)
    {
        const std::string channel = std::string("keyb0:") + char('a' + i) + ".down";
        EXPECT_TRUE(this->input->Map(channel.c_str(), ("script:cmd" + std::to_string(i)).c_str()));
    }
    this->input->EndMap();
    for (int i = 0; i < 17; i++)
    {
        KeyDown(N_KEY_A + i);
    }
    Frame(10.0);
    // cmd0 to cmd15 run in press order; cmd16 does not run in this frame.
    ASSERT_EQ(16u, this->script->calls.size());
    EXPECT_EQ("cmd0", this->script->calls.front().text);
    EXPECT_EQ("cmd15", this->script->calls.back().text);
    // the queue starts empty again
    for (int i = 0; i < 17; i++)
    {
        KeyUp(N_KEY_A + i);
    }
    Frame(10.05);
    // Only the commands of the next press are kept.
    this->script->calls.clear();
    // 'a' + 16 is 'q'. Pressed alone in a later frame, its command runs, so the limit applies per
    // frame.
    KeyDown(N_KEY_Q);
    Frame(10.1);
    EXPECT_EQ("cmd16", this->script->Texts());
}

TEST_F(InputServerTest, UnusableEventStringsCreateNothing)
{
    // Each unusable string makes Map return false and leaves no state, either in the server or in
    // the tree. Some cases print a reason; the others print nothing.
    const struct
    {
        std::string event;
        std::string message;
    } cases[] = {
        {"keyb0:nosuchkey.down", ""},
        {"nosuchdev:space", ""},
        {"keyb0space.down", "':' expected in input event 'keyb0space'\n"},
        {"keyb0:", ""},
        // the first full stop starts the modifier
        {"../devs/keyb0:space", "':' expected in input event ''\n"},
        // too long for the event buffer, so it is refused rather than cut
        {std::string(200, 'x') + "&keyb0:space.down", "is longer than 127 characters!\n"},
    };
    for (const auto& c : cases)
    {
        // Clearing the log for each case checks each message, or the silence, on its own.
        this->log->text.clear();
        this->input->BeginMap();
        EXPECT_FALSE(this->input->Map(c.event.c_str(), "s")) << c.event;
        this->input->EndMap();
        EXPECT_EQ(nullptr, this->input->FindState("s")) << c.event;
        EXPECT_EQ(nullptr, this->ks->Lookup("/sys/share/input/states/s")) << c.event;
        if (c.message.empty())
        {
            EXPECT_EQ("", this->log->text) << c.event;
        }
        else
        {
            EXPECT_NE(std::string::npos, this->log->text.find(c.message)) << this->log->text;
        }
    }
}

TEST_F(InputServerTest, LongNamesAreRefusedAtTheLimit)
{
    // 127 characters still fit the event buffer
    const std::string longest = std::string(110, 'x') + "&keyb0:space.down";
    ASSERT_EQ(127u, longest.size());
    const std::string tooLongState(600, 's');
    this->input->BeginMap();
    EXPECT_TRUE(this->input->Map(longest.c_str(), "fire"));
    EXPECT_FALSE(this->input->Map("keyb0:space.down", tooLongState.c_str()));
    this->input->EndMap();
    EXPECT_NE(std::string::npos, this->log->text.find("mapping name is longer than 511 characters!\n"));
    EXPECT_EQ(nullptr, this->input->FindState(tooLongState.c_str()));
    KeyDown(N_KEY_SPACE);
    Frame(10.0);
    // The longest accepted string still works: space fires the state.
    EXPECT_TRUE(this->input->GetButton("fire"));
}

TEST_F(InputServerTest, StateNamesNeverLeadElsewhereInTheTree)
{
    // Names that climb up the tree, contain a backslash or are empty are refused with a message,
    // and nothing appears where they would point.
    for (const char* name : {"../../../servers/x", "a\\b", ""})
    {
        this->log->text.clear();
        this->input->BeginMap();
        EXPECT_FALSE(this->input->Map("keyb0:space.down", name)) << name;
        this->input->EndMap();
        EXPECT_NE(std::string::npos, this->log->text.find("invalid input state name")) << name;
        EXPECT_EQ(nullptr, this->input->FindState(name));
    }
    // Nothing was made under /sys/servers.
    EXPECT_EQ(nullptr, this->ks->Lookup("/sys/servers/x"));
}

TEST_F(InputServerTest, InvalidModifierIsReportedAndNeverFires)
{
    // An unknown modifier still makes Map return true, but the state never fires, whether the key
    // goes down, is held or goes up.
    this->input->BeginMap();
    EXPECT_TRUE(this->input->Map("keyb0:space.held", "fire"));
    this->input->EndMap();
    EXPECT_NE(std::string::npos,
              this->log->text.find("nInputServer::Map(keyb0:space.held,fire): invalid modifier 'held'!\n"));
    KeyDown(N_KEY_SPACE);
    Frame(10.0);
    EXPECT_FALSE(this->input->GetButton("fire"));
    Frame(10.1);
    EXPECT_FALSE(this->input->GetButton("fire"));
    KeyUp(N_KEY_SPACE);
    Frame(10.2);
    EXPECT_FALSE(this->input->GetButton("fire"));
}

TEST_F(InputServerTest, DoubleClickEventIsAlsoAPress)
{
    // A double-click event fires .double and also counts as a press for .down.
    MapAll({{"mouse0:btn0.down", "click"}, {"mouse0:btn0.double", "dbl"}});
    const std::vector<const char*> states = {"click", "dbl"};
    Link(nInputEvent::ButtonDown, nInputEvent::Mouse, 0);
    Link(nInputEvent::ButtonUp, nInputEvent::Mouse, 0);
    Frame(10.0);
    // A plain click fires .down only.
    EXPECT_EQ("10", Buttons(states));
    // the window reports the second quick click as a double click
    Link(nInputEvent::ButtonDoubleClick, nInputEvent::Mouse, 0);
    Link(nInputEvent::ButtonUp, nInputEvent::Mouse, 0);
    Frame(10.2);
    EXPECT_EQ("11", Buttons(states));
}

TEST_F(InputServerTest, MapBlockDropsPairsNotMappedAgain)
{
    // A map block drops the pairs it does not name again. Mappings are found by event and state
    // joined with '_'.
    MapAll({{"keyb0:a.pressed", "sa"}, {"keyb0:b.down", "sb"}, {"keyb0:c.down", "sa"}});
    KeyDown(N_KEY_A);
    Frame(10.0);
    MapAll({{"keyb0:a.pressed", "sa"}});
    EXPECT_EQ(nullptr, this->input->FindMapping("keyb0:b.down_sb"));
    EXPECT_EQ(nullptr, this->input->FindMapping("keyb0:c.down_sa"));
    // The dropped state is gone from the server's list, while its object stays in the tree.
    EXPECT_EQ(nullptr, this->input->FindState("sb"));
    EXPECT_NE(nullptr, this->ks->Lookup("/sys/share/input/states/sb")) << "the state's object stays";
    nInputState* sa = this->input->FindState("sa");
    ASSERT_NE(nullptr, sa);
    // With keyb0:c.down_sa dropped, sa is left with one reference.
    EXPECT_EQ(1, sa->GetRefCount());
    // the pair mapped again keeps its status
    Frame(10.1);
    // a has been down since 10.0; the remapped pair still knows it, so sa stays pressed.
    EXPECT_TRUE(this->input->GetButton("sa"));
}

// only a mapping held when the focus goes sees a release: a focus gain
// would otherwise fire every ".up" mapping and its command
TEST_F(InputServerTest, FocusChangesReleaseOnlyTheHeldMappings)
{
    MapAll({{"keyb0:space.up", "up"},
            {"keyb0:space.pressed", "held"},
            {"keyb0:a.up", "otherUp"},
            {"keyb0:esc.up", "script:leave"}});
    const std::vector<const char*> states = {"up", "held", "otherUp"};
    KeyDown(N_KEY_SPACE);
    Frame(10.0);
    EXPECT_EQ("010", Buttons(states));

    // LoseFocus links a FocusLost event. The last frame flushed the list, so this event comes
    // first.
    this->input->LoseFocus();
    ASSERT_NE(nullptr, this->input->FirstEvent());
    EXPECT_EQ(nInputEvent::FocusLost, this->input->FirstEvent()->GetType());
    Frame(10.1);
    // space was held, so its .up fires and .pressed ends; a was never down, so its .up stays off.
    EXPECT_EQ("100", Buttons(states)) << "the held key goes up";

    this->input->ObtainFocus();
    EXPECT_EQ(nInputEvent::FocusGained, this->input->FirstEvent()->GetType());
    Frame(10.2);
    // Nothing was held when the focus came back, so no .up fires and esc's command does not run.
    EXPECT_EQ("000", Buttons(states)) << "nothing was held";
    EXPECT_EQ("", this->script->Texts());

    // a key still held when the focus comes back (no loss reported) goes up
    KeyDown(N_KEY_SPACE);
    Frame(10.3);
    // ObtainFocus on its own also releases a key that is still held, firing its .up.
    this->input->ObtainFocus();
    Frame(10.4);
    EXPECT_EQ("100", Buttons(states));
    EXPECT_EQ("", this->script->Texts());
}

TEST_F(InputServerTest, MapCallsOutsideTheirBlockEndTheProgram)
{
    // Map and EndMap outside a block, and BeginMap inside one, end the program with an assertion
    // naming the failed expression.
    EXPECT_OSTREL_FATAL(this->input->Map("keyb0:a.down", "a"), "expression: this->in_begin_map\n");
    EXPECT_OSTREL_FATAL(this->input->EndMap(), "expression: this->in_begin_map\n");
    this->input->BeginMap();
    EXPECT_OSTREL_FATAL(this->input->BeginMap(), "expression: !this->in_begin_map\n");
    this->input->EndMap();
}

TEST_F(InputServerTest, MousePositionIsTheLastWindowMouseMove)
{
    // The position comes from the last MouseMove of the device Mouse itself; Mouse | 1 is another
    // device and is skipped.
    const struct
    {
        int device;
        float x, y;
    } moves[] = {
        {nInputEvent::Mouse, 0.1f, 0.2f},
        {nInputEvent::Mouse, 0.25f, 0.75f},
        {nInputEvent::Mouse | 1, 0.9f, 0.9f},
    };
    for (const auto& m : moves)
    {
        Link(nInputEvent::MouseMove, m.device, 0)->SetRelPos(m.x, m.y);
    }
    Frame(10.0);
    // getmousepos prints both coordinates separated by a space.
    EXPECT_EQ("0.25 0.75", cmdcall::Call(this->input, "getmousepos"));
    // nothing moved: the position stays
    Frame(10.1);
    // A frame without a move keeps the last position.
    EXPECT_FLOAT_EQ(0.25f, this->input->GetMousePos().x);
}

TEST_F(InputServerTest, LoggingPrintsEveryEventOfTheFrame)
{
    // Each event of the frame prints one line, in link order. The FocusGained linked last prints
    // 'unknown event!'. A second start and a second stop each print their own message.
    this->input->StartLogging();
    this->input->StartLogging();
    KeyDown(N_KEY_SPACE);
    nInputEvent* move = Link(nInputEvent::MouseMove, nInputEvent::Mouse, 0);
    move->SetAbsPos(10, 20);
    move->SetRelPos(0.25f, 0.5f);
    Axis(nInputEvent::RelMouse, 1, 0.5f);
    Link(nInputEvent::ButtonDoubleClick, nInputEvent::Mouse, 2)->SetAbsPos(3, 4);
    this->input->ObtainFocus();
    Frame(10.0);
    this->input->StopLogging();
    this->input->StopLogging();
    EXPECT_FALSE(this->input->IsLogging());
    EXPECT_EQ("already logging\n"
              "dev=keyb0 type=key_down key=13\n"
              "dev=mouse0 type=mouse_move abs=[10,20] rel=[0.250000,0.500000]\n"
              "dev=relmouse0 type=axis_move axis=1 val=0.500000\n"
              "dev=mouse0 type=button_dblclck btn=2 xy=[3,4]\n"
              "unknown event!\n"
              "not logging!\n",
              this->log->text);
}

TEST_F(InputServerTest, ScriptCommands)
{
    const struct
    {
        const char* proto;
        nFourCC id;
    } cmds[] = {
        {"v_startlogging_v", N_FOURCC('S', 'T', 'L', 'G')},       {"v_stoplogging_v", N_FOURCC('S', 'P', 'L', 'G')},
        {"b_islogging_v", N_FOURCC('I', 'S', 'L', 'G')},          {"v_beginmap_v", N_FOURCC('B', 'G', 'M', 'P')},
        {"b_map_ss", N_FOURCC('M', 'A', 'P', '_')},               {"v_endmap_v", N_FOURCC('E', 'D', 'M', 'P')},
        {"f_getslider_s", N_FOURCC('G', 'S', 'L', 'D')},          {"b_getbutton_s", N_FOURCC('G', 'B', 'T', 'N')},
        {"v_setlongpressedtime_f", N_FOURCC('S', 'L', 'P', 'T')}, {"f_getlongpressedtime_v", N_FOURCC('G', 'L', 'P', 'T')},
        {"v_setdoubleclicktime_f", N_FOURCC('S', 'D', 'C', 'T')}, {"f_getdoubleclicktime_v", N_FOURCC('G', 'D', 'C', 'T')},
        {"v_setmousefactor_f", N_FOURCC('S', 'M', 'S', 'F')},     {"f_getmousefactor_v", N_FOURCC('G', 'M', 'S', 'F')},
        {"v_setmouseinvert_b", N_FOURCC('S', 'M', 'I', 'V')},     {"b_getmouseinvert_v", N_FOURCC('G', 'M', 'I', 'V')},
        {"ff_getmousepos_v", N_FOURCC('G', 'M', 'X', 'Y')},
    };
    for (const auto& c : cmds)
    {
        // Each command id resolves to its prototype; the calls below go through the script
        // interface rather than the C++ methods.
        nCmdProto* proto = this->input->GetClass()->FindCmdById(c.id);
        ASSERT_NE(nullptr, proto) << c.proto;
        EXPECT_STREQ(c.proto, proto->GetProtoDef());
    }

    EXPECT_EQ("", cmdcall::Call(this->input, "beginmap"));
    EXPECT_EQ("true", cmdcall::Call(this->input, "map", {"keyb0:esc.down", "script:exit"}));
    EXPECT_EQ("true", cmdcall::Call(this->input, "map", {"keyb0:space.down", "fire"}));
    EXPECT_EQ("false", cmdcall::Call(this->input, "map", {"keyb0:nosuchkey", "fire"}));
    EXPECT_EQ("", cmdcall::Call(this->input, "endmap"));
    KeyDown(N_KEY_ESC);
    KeyDown(N_KEY_SPACE);
    Frame(10.0);
    // Only esc's mapping names a script command; space's mapping sets the fire state.
    EXPECT_EQ("exit", this->script->Texts()) << "the command runs in the frame of the press";
    EXPECT_EQ("true", cmdcall::Call(this->input, "getbutton", {"fire"}));
    EXPECT_EQ("1", cmdcall::Call(this->input, "getslider", {"fire"}));
    // An unknown state reads as false.
    EXPECT_EQ("false", cmdcall::Call(this->input, "getbutton", {"nosuchstate"}));

    cmdcall::Call(this->input, "setlongpressedtime", {"2.5"});
    cmdcall::Call(this->input, "setdoubleclicktime", {"0.25"});
    EXPECT_EQ("2.5 0.25", cmdcall::Call(this->input, "getlongpressedtime") + " " +
                              cmdcall::Call(this->input, "getdoubleclicktime"));
    this->log->text.clear();
    cmdcall::Call(this->input, "setmousefactor", {"2"});
    cmdcall::Call(this->input, "setmouseinvert", {"true"});
    // The mouse setters print their new values.
    EXPECT_EQ("nInputServer::SetMouseFactor(2.000000)\nnInputServer::SetInvertMouse(true)\n", this->log->text);
    EXPECT_EQ("2 true", cmdcall::Call(this->input, "getmousefactor") + " " +
                            cmdcall::Call(this->input, "getmouseinvert"));
    cmdcall::Call(this->input, "startlogging");
    EXPECT_EQ("true", cmdcall::Call(this->input, "islogging"));
}

TEST_F(InputServerTest, NewTimesApplyToMappingsMadeAfterwards)
{
    MapAll({{"keyb0:a.double", "old"}});
    // The double-click time is read when a mapping is made, so old, mapped again after this
    // change, keeps its 0.5 s.
    this->input->SetDoubleClickTime(0.1f);
    MapAll({{"keyb0:a.double", "old"}, {"keyb0:b.double", "new"}});
    double time = 10.0;
    std::string fired;
    for (int key : {N_KEY_A, N_KEY_B})
    {
        KeyDown(key);
        Frame(time += 0.1);
        KeyUp(key);
        Frame(time += 0.1);
        KeyDown(key);
        Frame(time += 0.1);
        // Each key adds the buttons of old and new, in that order.
        fired += Buttons({"old", "new"});
        KeyUp(key);
        Frame(time += 0.1);
    }
    // presses 0.2 s apart: a double for the 0.5 s the first mapping was
    // made with, none for the 0.1 s set later
    EXPECT_EQ("1000", fired);
}

TEST_F(InputServerTest, MappedCommandMayReleaseTheServer)
{
    MapAll({{"keyb0:esc.down", "script:bye"}, {"keyb0:f1.down", "script:later"}});
    // A command that releases the server runs inside Trigger, and the frame still runs the next
    // command, in mapping order.
    this->script->onRun = [this](const std::string& text) {
        if ("bye" == text)
        {
            this->input->Release();
        }
    };
    KeyDown(N_KEY_ESC);
    KeyDown(N_KEY_F1);
    // the frame ends normally; the server goes with it
    this->input->Trigger(10.0);
    EXPECT_EQ("bye|later", this->script->Texts());
    // The server is gone from /sys/servers/input once the frame ends, so this->input is not used
    // after the trigger.
    EXPECT_EQ(nullptr, this->ks->Lookup("/sys/servers/input"));
}
}

// flushed events come back from NewEvent as new ones: nothing of the last
// frame's values leaks into the next frame's events
TEST_F(InputServerTest, ReusedEventsStartEmpty)
{
    // Starting from an empty list makes NewEvent hand back the event flushed below.
    this->input->FlushEvents();
    nInputEvent* e = this->input->NewEvent();
    e->SetType(nInputEvent::AxisMove);
    e->SetDeviceId(7);
    e->SetAxis(3);
    e->SetAxisValue(0.5f);
    this->input->LinkEvent(e);
    this->input->FlushEvents();
    EXPECT_EQ(nullptr, this->input->FirstEvent());

    nInputEvent* again = this->input->NewEvent();
    EXPECT_EQ(e, again) << "the flushed event is reused";
    EXPECT_EQ(nInputEvent::NoType, again->GetType());
    EXPECT_EQ(0, again->GetDeviceId());
    EXPECT_EQ(0, again->GetAxis());
    EXPECT_EQ(0.0f, again->GetAxisValue());
    EXPECT_FALSE(again->IsLinked());
    // Linked again, the event is back in the list for the next flush to take.
    this->input->LinkEvent(again);
}

TEST_F(InputServerTest, AnUnlinkedEventLeavesTheListToItsCaller)
{
    this->input->FlushEvents();
    nInputEvent* events[3];
    for (int i = 0; i < 3; i++)
    {
        events[i] = this->input->NewEvent();
        events[i]->SetDeviceId(i + 1);
        this->input->LinkEvent(events[i]);
    }
    // Unlinking the middle event leaves 1 and 3 in the list, and the event itself is the caller's
    // again.
    this->input->UnlinkEvent(events[1]);
    EXPECT_FALSE(events[1]->IsLinked());
    std::vector<int> walked;
    for (nInputEvent* e = this->input->FirstEvent(); e; e = this->input->NextEvent(e))
    {
        walked.push_back(e->GetDeviceId());
    }
    EXPECT_EQ((std::vector<int>{1, 3}), walked);
    // Unlinking an event that is not linked is an assertion.
    EXPECT_OSTREL_FATAL(this->input->UnlinkEvent(events[1]), "expression: e->IsLinked\\(\\)\n");

    // the flush takes only what is linked; the caller may link it again
    this->input->FlushEvents();
    EXPECT_FALSE(events[1]->IsLinked());
    this->input->LinkEvent(events[1]);
    EXPECT_EQ(events[1], this->input->FirstEvent());
    // Linked into an empty list, it is the only event.
    EXPECT_EQ(nullptr, this->input->NextEvent(events[1]));
}

// a reader of one device gets that device's events and every focus change,
// in the list's order, however the devices interleave; unlinking and
// flushing keep the device's events in step with the list
TEST_F(InputServerTest, EachDeviceReadsItsEventsAndTheFocusChangesInListOrder)
{
    this->input->FlushEvents();
    const int keyb = nInputEvent::Keyboard;
    const int mouse = nInputEvent::Mouse;
    // Joystick | 1 is the second joystick; the first, Joystick itself, links nothing.
    const int joy1 = nInputEvent::Joystick | 1;
    const int relmouse = nInputEvent::RelMouse;
    // the key field numbers the events; focus changes print as "lost"
    auto read = [this](int deviceId)
    {
        std::string text;
        // GetDeviceEvents yields the events of one device id plus every focus change, in list
        // order.
        for (const nInputEvent* e : this->input->GetDeviceEvents(deviceId))
        {
            text += text.empty() ? "" : " ";
            text += (nInputEvent::FocusLost == e->GetType()) ? "lost" : std::to_string(e->GetKey());
        }
        return text;
    };
    Link(nInputEvent::KeyDown, keyb, 1);
    Link(nInputEvent::MouseMove, mouse, 2);
    nInputEvent* three = Link(nInputEvent::KeyUp, keyb, 3);
    // The FocusLost falls between event 3 and event 4, so each device sees it at that place.
    this->input->LoseFocus();
    Link(nInputEvent::ButtonDown, mouse, 4);
    Link(nInputEvent::AxisMove, joy1, 5);
    Link(nInputEvent::Char, keyb, 6);
    const struct
    {
        int deviceId;
        const char* events;
    } devices[] = {
        {keyb, "1 3 lost 6"},
        {mouse, "2 lost 4"},
        {joy1, "lost 5"},      // its first event came after the focus change
        {relmouse, "lost"},    // it linked nothing
        {nInputEvent::Joystick, "lost"},
    };
    for (const auto& d : devices)
    {
        EXPECT_EQ(d.events, read(d.deviceId)) << d.deviceId;
    }

    nInputEvent* lost = this->input->NextEvent(three);
    ASSERT_EQ(nInputEvent::FocusLost, lost->GetType());
    this->input->UnlinkEvent(three);
    // With both unlinked, the focus change leaves every device's view, and relmouse's view is
    // empty.
    this->input->UnlinkEvent(lost);
    EXPECT_EQ("1 6", read(keyb));
    EXPECT_EQ("2 4", read(mouse));
    EXPECT_EQ("", read(relmouse));
    // linked again, they are the newest: the flush below takes them
    this->input->LinkEvent(three);
    this->input->LinkEvent(lost);
    // Relinking appends at the end, after 6.
    EXPECT_EQ("1 6 3 lost", read(keyb));
    EXPECT_EQ("lost", read(relmouse));

    // the filed device and type stay what they were when linked
    nInputEvent* linked = this->input->FirstEvent();
    // A linked event's device and type cannot change, because the server files the event by them.
    EXPECT_OSTREL_FATAL(linked->SetDeviceId(mouse), "the server files a linked event by its device");
    EXPECT_OSTREL_FATAL(linked->SetType(nInputEvent::FocusLost), "the server files a linked event by its type");

    this->input->FlushEvents();
    for (const auto& d : devices)
    {
        EXPECT_EQ("", read(d.deviceId)) << d.deviceId;
    }
    nInputEvent* seven = Link(nInputEvent::KeyDown, keyb, 7);
    EXPECT_EQ("7", read(keyb));
    // an unlinked event is its caller's again, to fill anew
    this->input->UnlinkEvent(seven);
    // Once unlinked, the event may take a new device, and it is filed under that device when
    // linked again.
    seven->SetDeviceId(mouse);
    this->input->LinkEvent(seven);
    EXPECT_EQ("", read(keyb));
    EXPECT_EQ("7", read(mouse));
}

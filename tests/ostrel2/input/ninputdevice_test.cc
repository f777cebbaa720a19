//------------------------------------------------------------------------------
//  The input device objects on their own: records handed to them directly,
//  the events and channels they make.
//------------------------------------------------------------------------------
#include "deviceevents.h"
#include "input/naxisfilter.h"
#include "input/njoystickdevice.h"
#include "input/nkeyboarddevice.h"
#include "input/nrelmousedevice.h"
#include "support/inputworld.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
// The filter holds four slots by default and averages them; a fifth push drops the oldest, so
// after 4, 8, 12, 16 and 20 the average is (8 + 12 + 16 + 20) / 4 = 14, and the newest value is
// 20.
TEST(AxisFilter, AveragesTheLastValuesNewestFirst)
{
    nAxisFilter f;
    EXPECT_EQ(4, f.GetSize());
    EXPECT_FLOAT_EQ(0.0f, f.GetFilteredValue());
    for (float v : {4.0f, 8.0f, 12.0f, 16.0f, 20.0f})
    {
        f.PushValue(v);
    }
    // the 4 drops out
    EXPECT_FLOAT_EQ((8.0f + 12.0f + 16.0f + 20.0f) / 4.0f, f.GetFilteredValue());
    EXPECT_FLOAT_EQ(20.0f, f.GetNewestValue());

    // Resizing empties the filter: the average reads 0 again before anything is pushed.
    f.SetSize(2);
    EXPECT_FLOAT_EQ(0.0f, f.GetFilteredValue());
    f.PushValue(3.0f);
    // (3 + 0) / 2 = 1.5: a slot that was never filled counts as zero.
    EXPECT_FLOAT_EQ(1.5f, f.GetFilteredValue());
    f.SetSize(1);
    // With one slot, the average is just the last value pushed.
    f.PushValue(-7.0f);
    EXPECT_FLOAT_EQ(-7.0f, f.GetFilteredValue());
}

// Drives device objects by hand, with no platform backend: each frame hands records straight to a
// device between BeginFrame and EndFrame, then reads the events the device linked into the
// server's list.
class InputDeviceTest : public InputWorld
{
protected:
    /// one frame of the device: its records, then the events it linked
    std::string Frame(nInputDevice& dev, int devId, const std::function<void()>& records = nullptr)
    {
        // The frame time is fixed at 0.02 s. The records run between the two frame calls, so the
        // events a device links from its records come before the ones it links at the frame's end.
        dev.BeginFrame(0.02);
        if (records)
        {
            records();
        }
        dev.EndFrame();
        const std::string events = DeviceEvents(this->input, devId);
        // Flushing after each frame keeps one frame's events out of the next frame's text.
        this->input->FlushEvents();
        return events;
    }
    /// the names of a device's channels
    std::set<std::string> Channels(const char* devName)
    {
        std::set<std::string> names;
        // A device that exported nothing gives an empty set.
        nRoot* channels = this->ks->Lookup((std::string("/sys/share/input/devs/") + devName + "/channels").c_str());
        for (nRoot* c = channels ? channels->GetHead() : nullptr; c; c = c->GetSucc())
        {
            names.insert(c->GetName());
        }
        return names;
    }
    std::string Desc(const std::string& devChannel)
    {
        nRoot* obj = this->ks->Lookup(("/sys/share/input/devs/" + devChannel).c_str());
        return obj ? static_cast<nEnv*>(obj)->GetS() : "<missing>";
    }
};

TEST_F(InputDeviceTest, RelativeMouseScalesSmoothsAndSplitsItsAxes)
{
    // x, y and the wheel, 8 buttons: the half-axis buttons are 8 and up
    nRelMouseDevice mouse(this->ks, this->input, 0, 3, 8, 0);
    const int id = nInputEvent::RelMouse;
    ASSERT_EQ(id, mouse.GetDeviceId());

    this->input->SetMouseFactor(2.0f);
    // -20 left: 2 x 0.1 x 20 / 5 on -x; y at rest
    EXPECT_EQ("a0=0.8 a1=0 d8 a2=0 a3=0", Frame(mouse, id, [&] { mouse.OnAxis(0, -20); }));
    // two more records in one frame: each goes through the filter of five
    EXPECT_EQ("a0=1.6 a1=0 a0=2.4 a1=0 a2=0 a3=0", Frame(mouse, id, [&] {
                  // The filter now holds 4 and 4 from two records, so 8 / 5 = 1.6, then 12 / 5 =
                  // 2.4. An axis that had a record this frame is not linked again at the frame's
                  // end, so only y follows.
                  mouse.OnAxis(0, -20);
                  mouse.OnAxis(0, -20);
              }));
    // a frame without x movement releases -xbtn
    EXPECT_EQ("a2=0 a3=0 a0=0 a1=0 u8", Frame(mouse, id, [&] { mouse.OnAxis(1, 0); }));

    // inverted: moving down (+y) lands on -y; x is not inverted
    this->input->SetMouseFactor(1.0f);
    this->input->SetInvertMouse(true);
    // A second device, index 1, has the id RelMouse + 1 and filters of its own, so its values
    // start from zero.
    nRelMouseDevice fresh(this->ks, this->input, 1, 3, 8, 0);
    const int freshId = nInputEvent::RelMouse + 1;
    // Each half-axis button is 8, plus twice the axis, plus one for the positive half. +20 on y,
    // inverted, is -y, button 8 + 2 = 10; +20 on x is +x, button 8 + 1 = 9. Each value is 20 x 0.1
    // / 5 = 0.4.
    EXPECT_EQ("a2=0.4 a3=0 d10 a0=0 a1=0.4 d9", Frame(fresh, freshId, [&] {
                  fresh.OnAxis(1, 20);
                  fresh.OnAxis(0, 20);
              }));
    // buttons pass through
    EXPECT_EQ("d1 u1 a0=0 a1=0 u9 a2=0 a3=0 u10", Frame(fresh, freshId, [&] {
                  // The button events come as they are handed over; the frame's end then sets both
                  // axes back to 0 and releases buttons 9 and 10.
                  fresh.OnButton(1, true);
                  fresh.OnButton(1, false);
              }));
}

// A joystick with 2 axes and 4 buttons puts its half-axis buttons at 4 plus the half-axis, so -x
// is button 4 and +x is button 5.
TEST_F(InputDeviceTest, JoystickAxisRampsThroughItsFilterAndHoldsItsValue)
{
    nJoystickDevice joy(this->ks, this->input, 0, 2, 4, 1);
    joy.SetAxisRange(0, 65535);
    const int id = nInputEvent::Joystick;
    ASSERT_EQ(id, joy.GetDeviceId());
    const struct
    {
        const char* what;
        std::vector<int> xRecords;
        const char* events;
    } frames[] = {
        {"the centre lies in the dead zone", {32767}, "a0=0 a1=0 a0=0 a1=0 a2=0 a3=0"},
        {"fully left: (1/3)^2 from the record, (2/3)^2 at the end of the frame",
         {0},
         "a0=0.1111 a1=0 d4 a0=0.4444 a1=0 a2=0 a3=0"},
        {"held without records: the filter fills up", {}, "a0=1 a1=0 a2=0 a3=0"},
        {"held", {}, "a0=1 a1=0 a2=0 a3=0"},
        {"fully right: the average crosses the centre at the end of the frame",
         {65535},
         "a0=0.1111 a1=0 a0=0 a1=0.1111 u4 d5 a2=0 a3=0"},
    };
    for (const auto& f : frames)
    {
        // Unlike the mouse, the joystick links every axis again at the frame's end, even one that
        // had a record. In the last frame the average moves from the left half to the right half,
        // so -xbtn (4) goes up and +xbtn (5) goes down in the same frame.
        EXPECT_EQ(f.events, Frame(joy, id, [&] {
                      for (int r : f.xRecords)
                      {
                          joy.OnAxis(0, r);
                      }
                  }))
            << f.what;
    }
}

TEST_F(InputDeviceTest, JoystickWithoutARangeReportsItsAxesCentred)
{
    nJoystickDevice joy(this->ks, this->input, 0, 2, 4, 0);
    joy.SetAxisRange(0, 0);
    const int id = nInputEvent::Joystick;
    for (int r : {0, 1, -5, 65535})
    {
        // A range of 0 to 0 leaves every axis at the centre, whatever value a record carries, even
        // one outside the range.
        EXPECT_EQ("a2=0 a3=0 a0=0 a1=0 a2=0 a3=0", Frame(joy, id, [&] { joy.OnAxis(1, r); })) << r;
    }
}

TEST_F(InputDeviceTest, HatDirectionsBecomeHalfAxesAndButtons)
{
    // no axes, so hat 0's left, right, up and down are 0 to 3
    nJoystickDevice joy(this->ks, this->input, 0, 0, 2, 1);
    // Angles are hundredths of a degree clockwise from up: 0 is up, 9000 right, 18000 down and
    // 27000 left. Up alone runs from 33751 through 2250, one step past either end adds the
    // neighbouring direction, and a value outside the circle reads as centred.
    const struct
    {
        unsigned int angle;
        const char* lrud;
    } cases[] = {
        {0, "0010"},     {2250, "0010"},  {2251, "0110"},  {4500, "0110"},  {9000, "0100"},
        {13500, "0101"}, {18000, "0001"}, {22500, "1001"}, {27000, "1000"}, {31500, "1010"},
        {33750, "1010"}, {33751, "0010"}, {0xFFFFFFFFu, "0000"}, {0x0000FFFFu, "0000"},
    };
    for (const auto& c : cases)
    {
        // There is no EndFrame here: only the four hat values that OnPov links at once are read,
        // one per direction in left, right, up, down order. Button events are skipped.
        joy.BeginFrame(0.02);
        joy.OnPov(0, int(c.angle));
        std::string lrud;
        for (nInputEvent* e = this->input->FirstEvent(); e; e = e->GetSucc())
        {
            if (e->GetType() == nInputEvent::AxisMove)
            {
                lrud += e->GetAxisValue() > 0.0f ? "1" : "0";
            }
        }
        this->input->FlushEvents();
        EXPECT_EQ(c.lrud, lrud) << c.angle;
    }

    // north-east presses +a (right) and -b (up); centred releases them
    nJoystickDevice fresh(this->ks, this->input, 1, 0, 2, 1);
    const int freshId = nInputEvent::Joystick + 1;
    // With 2 buttons and no axes, hat 0's half-axes 0 to 3 own buttons 2 to 5, so +a is button 3
    // and -b is button 4.
    EXPECT_EQ("a0=0 a1=1 a2=1 a3=0 d3 d4", Frame(fresh, freshId, [&] { fresh.OnPov(0, 4500); }));
    EXPECT_EQ("a0=0 a1=0 a2=0 a3=0 u3 u4", Frame(fresh, freshId, [&] { fresh.OnPov(0, -1); }));
}

TEST_F(InputDeviceTest, ChannelsOfAJoystickWithFourHats)
{
    nRoot* devs = this->ks->Lookup("/sys/share/input/devs");
    // Index 3 names the device joy3 and gives it the id Joystick + 3; Export puts its channels
    // under the devs node.
    nJoystickDevice joy(this->ks, this->input, 3, 2, 3, 4);
    joy.Export(devs);

    std::set<std::string> expected = {"-x", "+x", "-xbtn", "+xbtn", "-y", "+y", "-ybtn", "+ybtn", "btn0", "btn1", "btn2"};
    // Six letters, two per hat, name three hats.
    for (const char* hatName : {"a", "b", "c", "d", "e", "f"})
    {
        for (const char* format : {"-%s", "+%s", "-%sbtn", "+%sbtn"})
        {
            char name[16];
            snprintf(name, sizeof(name), format, hatName);
            expected.insert(name);
        }
    }
    EXPECT_EQ(expected, Channels("joy3"));
    const int id = nInputEvent::Joystick + 3;
    const std::string devid = "devid=" + std::to_string(id);
    // Each half-axis button is the button count plus the half-axis: +y is axis 3, so button 3 + 3
    // = 6; +f is axis 15, so button 18.
    EXPECT_EQ(devid + " type=4 axis=0", Desc("joy3/channels/-x"));
    EXPECT_EQ(devid + " type=4 axis=3", Desc("joy3/channels/+y"));
    EXPECT_EQ(devid + " type=5 btn=6", Desc("joy3/channels/+ybtn"));
    EXPECT_EQ(devid + " type=5 btn=2", Desc("joy3/channels/btn2"));
    // hat k starts at 2 x (axes + 2k)
    EXPECT_EQ(devid + " type=4 axis=4", Desc("joy3/channels/-a"));
    EXPECT_EQ(devid + " type=4 axis=7", Desc("joy3/channels/+b"));
    EXPECT_EQ(devid + " type=5 btn=9", Desc("joy3/channels/-bbtn"));
    EXPECT_EQ(devid + " type=4 axis=13", Desc("joy3/channels/+e"));
    EXPECT_EQ(devid + " type=5 btn=18", Desc("joy3/channels/+fbtn"));

    // the fourth hat has values but no channels
    joy.BeginFrame(0.02);
    // Hat 3's half-axes are 16 to 19. 9000 points right, so axis 17 gets 1 and button 3 + 17 = 20
    // goes down.
    joy.OnPov(3, 9000);
    EXPECT_EQ("a16=0 a17=1 a18=0 a19=0 d20", DeviceEvents(this->input, id));
    this->input->FlushEvents();
}

TEST_F(InputDeviceTest, KeyboardDeviceIsInert)
{
    nRoot* devs = this->ks->Lookup("/sys/share/input/devs");
    // Counting keyb0's channels first shows that exporting a second keyboard adds none to them.
    const int before = int(Channels("keyb0").size());
    nKeyboardDevice keyboard(this->ks, this->input, 0, 0, 256, 0);
    keyboard.Export(devs);
    EXPECT_EQ(nullptr, this->ks->Lookup("/sys/share/input/devs/keyb1"));
    EXPECT_EQ(before, int(Channels("keyb0").size()));
    keyboard.BeginFrame(0.02);
    // A press and a release handed straight to the device link no event.
    keyboard.OnButton(0x1c - 1, true);
    keyboard.OnButton(0x1c - 1, false);
    keyboard.EndFrame();
    EXPECT_EQ(nullptr, this->input->FirstEvent());
}
}

//------------------------------------------------------------------------------
//  The sky editor over a sky of five elements below /usr/scene/level: the
//  sky it finds, the base controls, selecting elements and states, moving
//  a state through the sky day, the groups' controls reading and writing
//  shader parameters, the sky time, Save, and an editor without a sky.
//------------------------------------------------------------------------------
#include "guitooltest.h"

#include "file/nfileserver2.h"
#include "gui/nguicolorslidergroup.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguiskyeditor.h"
#include "gui/nguislider2.h"
#include "gui/nguitextbutton.h"
#include "gui/nguitextlabel.h"
#include "scene/nabstractshadernode.h"
#include "scene/nskynode.h"

#include <cmath>

namespace
{
// E is the editor class under test. The tests use it to create editors and for its group constants
// and SaveFile.
typedef nGuiSkyEditor E;
using P = nShaderState::Param;

// The names of each group's controls. The counts that Shown is called with, 9, 12, 2 and 4, are
// the lengths of these arrays.
const char* const skyGroup[] = {"SkyTopColSlider",   "SkyBotColSlider",    "SkyBottomSlider",
                                "SkyBrightSlider",   "SkySatSlider",       "SkySunColSlider",
                                "SkySunRangeSlider", "SkySunIntensSlider", "SkySunFlatSlider"};
const char* const cloudGroup[] = {"CloudAddSlider",      "CloudMulSlider",        "CloudColSlider",
                                  "CloudGlowSlider",     "CloudRangeSlider",      "CloudDensSlider",
                                  "CloudMapResSlider",   "CloudStrucResSlider",   "CloudMapDirSlider",
                                  "CloudMapSpeedSlider", "CloudStrucSpeedSlider", "CloudWeightSlider"};
const char* const sunGroup[] = {"SunColSlider", "SunScaleSlider"};
const char* const lightGroup[] = {"SunlightDiffColSlider", "SunlightDiff1ColSlider", "SunlightAmbiColSlider",
                                  "SunlightSpecColSlider"};
}

// Fixture whose helpers build a sky and an editor over it, and step the GUI frame by frame with
// the fixture's time t.
class GuiSkyEditorTest : public GuiToolTest
{
protected:
    void SetUp() override
    {
        GuiToolTest::SetUp();
        // A parent node below /usr/scene for the skies. The editor looks for its sky below
        // /usr/scene, as the message in the last test shows.
        this->ks->New("nroot", "/usr/scene/level");
    }

    /// a sky with its elements at the path: "dome" (sky, states "dawn" at
    /// 10 and "noon" at 100, and "bare" at 200 without parameters), "sun",
    /// "light", "stars", "clouds"
    nSkyNode* NewSky(const char* path)
    {
        nSkyNode* sky = static_cast<nSkyNode*>(this->ks->New("nskynode", path));
        // A period of 400 gives the time sliders their range of 0 to 400 and a knob of 40, a tenth
        // of it.
        sky->SetTimePeriode(400.0f);
        sky->NewElement(nSkyNode::Sky, "dome");
        sky->NewElement(nSkyNode::Sun, "sun");
        sky->NewElement(nSkyNode::Light, "light");
        sky->NewElement(nSkyNode::Star, "stars");
        sky->NewElement(nSkyNode::Cloud, "clouds");
        const struct
        {
            const char* name;
            float time;
            float bottom;
        } states[] = {{"dawn", 10.0f, -0.5f}, {"noon", 100.0f, 0.5f}, {"bare", 200.0f, 0.0f}};
        for (const auto& s : states)
        {
            nAbstractShaderNode* state = static_cast<nAbstractShaderNode*>(
                this->ks->New("nskystate", (std::string(path) + "/" + s.name).c_str()));
            // "bare" gets no parameters, so a test can see how the editor shows a parameter that a
            // node lacks.
            if (0 != strcmp("bare", s.name))
            {
                state->SetFloat(P::SkyBottom, s.bottom);
                state->SetVector(P::TopColor, vector4(0.5f, 0.25f, 1.0f, 1.0f));
            }
            // The state node lives below the sky at path/name and is registered with the "dome"
            // element at its time. GetState(0, i) then returns the states in time order.
            sky->AddState("dome", s.name, s.time);
        }
        return sky;
    }
    E* NewEditor()
    {
        // After one frame the editor has built its controls, so tests can look them up right away.
        E* editor = this->Make<E>("nguiskyeditor", "editor", rectangle(0.0f, 0.0f, 1.0f, 1.0f));
        editor->Show();
        editor->SetRect(rectangle(0.0f, 0.0f, 1.0f, 1.0f));
        this->Frame(this->t += 0.1);
        return editor;
    }
    // The cast is unchecked, so T must be the class the named control really has, by default the
    // horizontal slider group. A missing name fails the expectation.
    template <class T = nGuiHoriSliderGroup> T* Control(E* editor, const char* name) const
    {
        nGuiWidget* w = editor->GetControl(name);
        EXPECT_NE(nullptr, w) << name;
        return static_cast<T*>(w);
    }
    /// the slider moved as the user would: it reports at the next frame,
    /// the selection it makes takes effect in the frame after
    void Move(E* editor, const char* name, float value)
    {
        Control(editor, name)->SetValue(value);
        this->Frame(this->t += 0.1);
        this->Frame(this->t += 0.1);
    }
    /// the mouse over a control
    void Hover(E* editor, const char* name)
    {
        // Moves the mouse to the control's centre and lets one frame pass. The editor writes a
        // parameter only while the mouse is over its control.
        const rectangle r = editor->GetControl(name)->GetScreenSpaceRect();
        this->MoveMouse((r.v0.x + r.v1.x) * 0.5f, (r.v0.y + r.v1.y) * 0.5f);
        this->Frame(this->t += 0.1);
    }
    /// the names of a group's controls that are shown
    int Shown(E* editor, const char* const* names, int count)
    {
        // Counts how many of the named controls are shown, so a fully shown group gives its
        // length. Every name must exist.
        int n = 0;
        for (int i = 0; i < count; i++)
        {
            n += editor->GetControl(names[i])->IsShown() ? 1 : 0;
        }
        return n;
    }
    // The element label shows "Element" before any choice, "nSkyNode" at element slider 0, and
    // otherwise the name of the chosen element or state.
    const char* Label(E* editor) { return Control<nGuiTextLabel>(editor, "nSkyElementLabel")->GetText(); }
};

TEST_F(GuiSkyEditorTest, EditsTheLastSkyFoundDepthFirstWithItsBaseControls)
{
    // Two skies are created. The editor takes the one created later, below /usr/scene/later.
    this->NewSky("/usr/scene/level/sky");
    this->ks->New("nroot", "/usr/scene/later");
    nSkyNode* sky = this->NewSky("/usr/scene/later/sky");
    // A time factor that the slider must show as its value.
    sky->SetTimeFactor(24.0f);
    E* editor = this->NewEditor();
    EXPECT_EQ(sky, editor->GetSkyNode());
    EXPECT_STREQ("/usr/scene/later/sky", editor->GetSkyNodePath().Get());

    const struct
    {
        const char* name;
        const char* left;
        const char* right;
        float minValue, maxValue, value, knobSize;
    } sliders[] = {
        {"SkyStartTimeSlider", "Skytime start", "%f", 0.0f, 400.0f, 0.0f, 40.0f},
        {"SkyTimeFactorSlider", "Skytime Factor", "%f", -1000.0f, 1000.0f, 24.0f, 100.0f},
        {"SkyElementSlider", "Sky Element", "%d", 0.0f, 5.0f, 0.0f, 1.0f},
        {"SkyStateSlider", "Sky States", "%d", 0.0f, 0.0f, 0.0f, 1.0f},
        {"SkyStateTimeSlider", "StateTime", "%f", 0.0f, 0.0f, 0.0f, 1.0f},
    };
    // The start time spans the period with a knob of a tenth. The time factor runs from -1000 to
    // 1000, and the element slider from 0 to 5 for five elements. The state and state time sliders
    // have empty ranges until an element is chosen.
    for (const auto& s : sliders)
    {
        nGuiHoriSliderGroup* g = Control(editor, s.name);
        EXPECT_STREQ(s.left, g->GetLeftText()) << s.name;
        EXPECT_STREQ(s.right, g->GetRightText()) << s.name;
        EXPECT_EQ(s.minValue, g->GetMinValue()) << s.name;
        EXPECT_EQ(s.maxValue, g->GetMaxValue()) << s.name;
        EXPECT_NEAR(s.value, g->GetValue(), 1e-4f) << s.name;
        EXPECT_EQ(s.knobSize, g->GetKnobSize()) << s.name;
        EXPECT_EQ(0.3f, g->GetLeftWidth()) << s.name;
        EXPECT_TRUE(g->IsShown()) << s.name;
    }
    EXPECT_STREQ("Refresh", Control<nGuiTextButton>(editor, "refreshButton")->GetText());
    EXPECT_STREQ("Save", Control<nGuiTextButton>(editor, "saveButton")->GetText());
    EXPECT_STREQ("Element", this->Label(editor));
    // No group's controls are shown before an element is chosen.
    EXPECT_EQ(0, this->Shown(editor, skyGroup, 9) + this->Shown(editor, cloudGroup, 12)) << "no group before a choice";
    EXPECT_EQ(E::NoGroup, editor->GetCurrentGroup());

    // the time factor goes to the sky as it moves
    this->Move(editor, "SkyTimeFactorSlider", -100.0f);
    // The time factor reaches the sky from the slider alone, with no hover needed.
    EXPECT_NEAR(-100.0f, sky->GetTimeFactor(), 1e-3f);

    // Hiding the editor releases all its controls, so lookups give null and nothing is attached.
    editor->Hide();
    EXPECT_EQ(nullptr, editor->GetControl("SkyElementSlider"));
    EXPECT_EQ(nullptr, editor->GetControl("CloudAddSlider"));
    EXPECT_EQ(0, editor->GetNumAttachments());
}

TEST_F(GuiSkyEditorTest, ElementsAndStatesSelectTheirGroupInTheNextFrame)
{
    nSkyNode* sky = this->NewSky("/usr/scene/level/sky");
    E* editor = this->NewEditor();
    const struct
    {
        float element;
        const char* label;
        int group;
        int sky, sun, light, cloud;
    } steps[] = {
        {1.0f, "dome", 0, 9, 0, 0, 0},  {2.0f, "sun", 1, 0, 2, 0, 0},     {3.0f, "light", 2, 0, 0, 4, 0},
        {4.0f, "stars", 4, 0, 0, 0, 0}, {5.0f, "clouds", 3, 0, 0, 0, 12}, {0.0f, "nSkyNode", E::NoGroup, 0, 0, 0, 0},
    };
    // An element slider value of n chooses element n - 1, so 0 chooses none (index -1). The group
    // numbers are E's: dome 0, sun 1, light 2, clouds 3 and stars 4. For the stars, no control of
    // the four groups is shown.
    for (const auto& s : steps)
    {
        this->Move(editor, "SkyElementSlider", s.element);
        EXPECT_EQ(int(s.element) - 1, editor->GetElementIndex()) << s.label;
        EXPECT_STREQ(s.label, this->Label(editor));
        EXPECT_EQ(s.group, editor->GetCurrentGroup()) << s.label;
        EXPECT_EQ(s.sky, this->Shown(editor, skyGroup, 9)) << s.label;
        EXPECT_EQ(s.sun, this->Shown(editor, sunGroup, 2)) << s.label;
        EXPECT_EQ(s.light, this->Shown(editor, lightGroup, 4)) << s.label;
        EXPECT_EQ(s.cloud, this->Shown(editor, cloudGroup, 12)) << s.label;
    }

    // the dome's states: 0 is the element, 1 its first state
    this->Move(editor, "SkyElementSlider", 1.0f);
    // The dome has three states, so the state slider runs from 0 to 3. A value of 0 edits the
    // element itself, and n edits its state n - 1.
    EXPECT_EQ(3.0f, Control(editor, "SkyStateSlider")->GetMaxValue());
    // State slider 2 chooses state index 1, which is "noon" at time 100.
    this->Move(editor, "SkyStateSlider", 2.0f);
    EXPECT_EQ(1, editor->GetStateIndex());
    EXPECT_STREQ("noon", this->Label(editor));
    EXPECT_EQ(sky->GetState(0, 1), editor->GetEditedNode());
    nGuiHoriSliderGroup* stateTime = Control(editor, "SkyStateTimeSlider");
    // The state time slider spans the period with a knob of 40 and shows the state's time.
    EXPECT_EQ(400.0f, stateTime->GetMaxValue());
    EXPECT_EQ(40.0f, stateTime->GetKnobSize());
    EXPECT_EQ(100.0f, stateTime->GetValue());
    // The group's controls read the state's parameters, here noon's SkyBottom of 0.5.
    EXPECT_NEAR(0.5f, Control(editor, "SkyBottomSlider")->GetValue(), 1e-5f);
    EXPECT_EQ(9, this->Shown(editor, skyGroup, 9));

    // back to the element itself
    this->Move(editor, "SkyStateSlider", 0.0f);
    EXPECT_STREQ("dome", this->Label(editor));
    EXPECT_EQ(sky->GetElement(0), editor->GetEditedNode());

    // another element clears the state choice; its first state is 1
    this->Move(editor, "SkyStateSlider", 1.0f);
    // State 1 was chosen just before, so this element change shows the choice being cleared. The
    // state index goes back to -1, and the state slider goes to 0 with its maximum set to the new
    // element's state count.
    this->Move(editor, "SkyElementSlider", 4.0f);
    EXPECT_EQ(-1, editor->GetStateIndex());
    EXPECT_EQ(0.0f, Control(editor, "SkyStateSlider")->GetValue());
    EXPECT_EQ(0.0f, Control(editor, "SkyStateSlider")->GetMaxValue()) << "the stars have no states";
}

TEST_F(GuiSkyEditorTest, MovingAStatePastItsNeighbourResortsAndTheSliderFollows)
{
    nSkyNode* sky = this->NewSky("/usr/scene/level/sky");
    nAbstractShaderNode* dawn = sky->GetState(0, 0);
    E* editor = this->NewEditor();
    this->Move(editor, "SkyElementSlider", 1.0f);
    // State slider 1 is dawn, at time 10.
    this->Move(editor, "SkyStateSlider", 1.0f);
    ASSERT_EQ(dawn, editor->GetEditedNode());

    // Moved to 150, dawn passes noon at 100. The sky sorts its states by time, so dawn becomes
    // index 1 and the slider shows 1 + 1 = 2, still editing dawn.
    this->Move(editor, "SkyStateTimeSlider", 150.0f);
    EXPECT_EQ(1, editor->GetStateIndex()) << "dawn now comes after noon";
    EXPECT_EQ(dawn, sky->GetState(0, 1));
    EXPECT_NEAR(150.0f, sky->GetStateTime(0, 1), 1e-3f);
    EXPECT_EQ(2.0f, Control(editor, "SkyStateSlider")->GetValue());
    EXPECT_EQ(dawn, editor->GetEditedNode());
    EXPECT_STREQ("dawn", this->Label(editor));
}

TEST_F(GuiSkyEditorTest, AMissingParameterShowsEmptyAndTheMouseWritesIt)
{
    nSkyNode* sky = this->NewSky("/usr/scene/level/sky");
    nAbstractShaderNode* bare = sky->GetState(0, 2);
    E* editor = this->NewEditor();
    this->Move(editor, "SkyElementSlider", 1.0f);
    this->Move(editor, "SkyStateSlider", 3.0f);
    ASSERT_EQ(bare, editor->GetEditedNode());
    nGuiHoriSliderGroup* bottom = Control(editor, "SkyBottomSlider");
    // For a parameter the node lacks, a float slider shows 0 with a range of 0 to 0, and a colour
    // slider shows white with alpha 0.
    EXPECT_EQ(0.0f, bottom->GetValue());
    EXPECT_EQ(0.0f, bottom->GetMinValue());
    EXPECT_EQ(0.0f, bottom->GetMaxValue());
    nGuiColorSliderGroup* top = Control<nGuiColorSliderGroup>(editor, "SkyTopColSlider");
    EXPECT_TRUE(top->GetColor().IsEqual(vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.0f));

    // a move without the mouse over the control writes nothing
    this->MoveMouse(0.99f, 0.99f);
    // With the mouse off the control, the colour set on the slider reaches no parameter, even
    // after two frames.
    top->SetColor(vector4(0.5f, 0.5f, 0.5f, 0.0f));
    this->Frame(this->t += 0.1);
    this->Frame(this->t += 0.1);
    EXPECT_FALSE(bare->HasParam(P::TopColor));

    this->Hover(editor, "SkyTopColSlider");
    // With the mouse over the control, one frame writes TopColor to the node. SkyBottom was not
    // touched and stays missing.
    top->SetColor(vector4(0.25f, 0.25f, 0.25f, 0.0f));
    this->Frame(this->t += 0.1);
    ASSERT_TRUE(bare->HasParam(P::TopColor));
    EXPECT_TRUE(bare->GetShaderArg(P::TopColor).GetVector4().IsEqual(vector4(0.25f, 0.25f, 0.25f, 0.0f), 1e-4f));
    EXPECT_FALSE(bare->HasParam(P::SkyBottom));
    // the group loads again: its controls read the node anew
    this->Frame(this->t += 0.1);
    EXPECT_TRUE(Control<nGuiColorSliderGroup>(editor, "SkyTopColSlider")
                    ->GetColor()
                    .IsEqual(vector4(0.25f, 0.25f, 0.25f, 0.0f), 1e-4f));

    // the float controls of a node with the parameter
    this->Move(editor, "SkyStateSlider", 2.0f);
    // Noon has SkyBottom, so its slider gets a range of -2 to 1 with a knob of 0.3, a tenth of the
    // span of 3.
    EXPECT_EQ(-2.0f, bottom->GetMinValue());
    EXPECT_EQ(1.0f, bottom->GetMaxValue());
    EXPECT_NEAR(0.3f, bottom->GetKnobSize(), 1e-6f);
    // the dome itself has its type's parameters
    this->Move(editor, "SkyStateSlider", 0.0f);
    nGuiHoriSliderGroup* bright = Control(editor, "SkyBrightSlider");
    EXPECT_EQ(1.0f, bright->GetMaxValue());
    EXPECT_EQ(0.1f, bright->GetKnobSize());
    this->Hover(editor, "SkyBrightSlider");
    // The slider's value goes into the w component of Brightness. The other three components read
    // back as 1.
    this->Move(editor, "SkyBrightSlider", 0.5f);
    nAbstractShaderNode* dome = sky->GetElement(0);
    EXPECT_TRUE(dome->GetShaderArg(P::Brightness).GetVector4().IsEqual(vector4(1.0f, 1.0f, 1.0f, 0.5f), 1e-4f));
}

TEST_F(GuiSkyEditorTest, TheCloudsMoveByDirectionAndSpeed)
{
    nSkyNode* sky = this->NewSky("/usr/scene/level/sky");
    nAbstractShaderNode* clouds = sky->GetElement(4);
    // As the expected values show, direction is read from x and y, map speed as the length of x
    // and y (0.2), and structure speed as the length of z and w (0.1).
    clouds->SetVector(P::Move, vector4(0.0f, 0.2f, 0.0f, 0.1f));
    E* editor = this->NewEditor();
    this->Move(editor, "SkyElementSlider", 5.0f);
    ASSERT_EQ(clouds, editor->GetEditedNode());
    EXPECT_NEAR(0.0f, Control(editor, "CloudMapDirSlider")->GetValue(), 1e-4f);
    EXPECT_NEAR(0.2f, Control(editor, "CloudMapSpeedSlider")->GetValue(), 1e-5f);
    EXPECT_NEAR(0.1f, Control(editor, "CloudStrucSpeedSlider")->GetValue(), 1e-5f);
    EXPECT_STREQ("%f\xB0", Control(editor, "CloudMapDirSlider")->GetRightText());
    // The add slider's knob is 0.6.
    EXPECT_NEAR(0.6f, Control(editor, "CloudAddSlider")->GetKnobSize(), 1e-6f);

    // 90 degrees counter-clockwise from +y points along -x, both halves
    this->Hover(editor, "CloudMapDirSlider");
    this->Move(editor, "CloudMapDirSlider", 90.0f);
    vector4 move = clouds->GetShaderArg(P::Move).GetVector4();
    EXPECT_TRUE(move.IsEqual(vector4(-0.2f, 0.0f, -0.1f, 0.0f), 1e-4f));

    this->Hover(editor, "CloudMapSpeedSlider");
    this->Move(editor, "CloudMapSpeedSlider", 0.0f);
    move = clouds->GetShaderArg(P::Move).GetVector4();
    // A map speed of 0 zeroes x and y and leaves the structure half at (-0.1, 0).
    EXPECT_TRUE(move.IsEqual(vector4(0.0f, 0.0f, -0.1f, 0.0f), 1e-5f));
    // a zero vector has no direction: nothing gives it one again
    this->Hover(editor, "CloudMapDirSlider");
    this->Move(editor, "CloudMapDirSlider", 180.0f);
    this->Hover(editor, "CloudStrucSpeedSlider");
    this->Move(editor, "CloudStrucSpeedSlider", 3.0f);
    move = clouds->GetShaderArg(P::Move).GetVector4();
    // After direction 180 and structure speed 3, both halves are still zero.
    EXPECT_TRUE(move.IsEqual(vector4(0.0f, 0.0f, 0.0f, 0.0f), 1e-5f));

    // CloudMod keeps what the other slider set
    this->Hover(editor, "CloudAddSlider");
    this->Move(editor, "CloudAddSlider", 1.5f);
    // Only x takes the add value of 1.5. y keeps the 1 it had before, and z and w stay 0.
    EXPECT_TRUE(clouds->GetShaderArg(P::CloudMod).GetVector4().IsEqual(vector4(1.5f, 1.0f, 0.0f, 0.0f), 1e-4f));
}

TEST_F(GuiSkyEditorTest, TheStartTimeSliderSetsTheSkyTimeAndRefreshAndSaveWork)
{
    nSkyNode* sky = this->NewSky("/usr/scene/level/sky");
    E* editor = this->NewEditor();
    // a click right of the knob moves the start time a page (the knob) on
    nGuiHoriSliderGroup* startTime = Control(editor, "SkyStartTimeSlider");
    const float start = sky->GetStartTime();
    this->ClickOn(static_cast<nGuiWidget*>(startTime->GetSlider()->Find("PosArea")), this->t += 1.0);
    // A click on PosArea moves by a page, the knob size of 40. The expected start time is the old
    // start plus 40, less the current sky time.
    EXPECT_NEAR(start + 40.0f - sky->GetSkyTime(), sky->GetStartTime(), 1e-3f);
    // the slider skips one frame of following the sky, then follows again
    EXPECT_NEAR(40.0f, startTime->GetValue(), 1e-3f);
    this->Frame(this->t += 0.1);
    EXPECT_NEAR(sky->GetSkyTime(), startTime->GetValue(), 1e-3f);

    // Refresh reads the group again
    this->Move(editor, "SkyElementSlider", 1.0f);
    // The parameter is set on the node directly. The sun flat slider shows it only after Refresh
    // and one more frame.
    sky->GetElement(0)->SetFloat(P::SunFlat, 4.0f);
    this->ClickOn(editor->GetControl("refreshButton"), this->t += 1.0);
    this->Frame(this->t += 0.1);
    EXPECT_NEAR(4.0f, Control(editor, "SkySunFlatSlider")->GetValue(), 1e-5f);

    // Save writes the object that holds the sky, children and all
    const std::string proj = testenv::MakeTempDir("skyproj");
    // The save path goes through the proj assign, so pointing the assign at a temporary directory
    // puts the file there.
    nFileServer2::Instance()->SetAssign("proj", (proj + "/").c_str());
    this->ClickOn(editor->GetControl("saveButton"), this->t += 1.0);
    this->Frame(this->t += 0.1);
    const std::string saved = testenv::ReadFile(proj + "/export/gfxlib/examples/SkySave.o2");
    // The saved file holds the sky's class and its child state "dawn".
    EXPECT_NE(std::string::npos, saved.find("nskynode")) << saved;
    EXPECT_NE(std::string::npos, saved.find("dawn")) << saved;
    // SaveFile is a static of E that gives the same path in assign form.
    EXPECT_STREQ("proj:export/gfxlib/examples/SkySave.o2", E::SaveFile());
}

TEST_F(GuiSkyEditorTest, WithoutASkyTheEditorOnlySaysSo)
{
    E* editor = this->NewEditor();
    // Only /usr/scene/level, an empty nroot, exists, so there is no sky.
    EXPECT_EQ(nullptr, editor->GetSkyNode());
    EXPECT_EQ(nullptr, editor->GetControl("SkyElementSlider"));
    nGuiTextLabel* message = this->Child<nGuiTextLabel>("editor/MessageLabel");
    ASSERT_NE(nullptr, message);
    EXPECT_STREQ("No sky node below /usr/scene", message->GetText());
    // The absence of a sky is reported twice: in a message label inside the editor and in a log
    // line.
    EXPECT_NE(std::string::npos, this->log->text.find("no sky node below '/usr/scene'"));
    this->Frame(this->t += 0.1);
    editor->Hide();
    // Hiding the editor releases the message label too.
    EXPECT_EQ(nullptr, this->Child<nGuiTextLabel>("editor/MessageLabel"));

    // no /usr/scene at all, and a node of another class named like a sky
    this->ks->Lookup("/usr/scene")->Release();
    // With /usr/scene released, the editor logs a different message.
    E* none = this->Make<E>("nguiskyeditor", "none", rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    none->Show();
    this->Frame(this->t += 0.1);
    EXPECT_EQ(nullptr, none->GetSkyNode());
    EXPECT_NE(std::string::npos, this->log->text.find("no '/usr/scene', nothing to edit"));
    // A node named sky but of another class is not taken as the sky.
    this->ks->New("ntransformnode", "/usr/scene/sky");
    E* other = this->Make<E>("nguiskyeditor", "other", rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    other->Show();
    EXPECT_EQ(nullptr, other->GetSkyNode());
}

//------------------------------------------------------------------------------
//  The display adjustments: thirteen slider groups over the eleven
//  post-effect variables, read at every show (defaults for missing ones)
//  and written back at any slider's change.
//------------------------------------------------------------------------------
#include "toolwindowtest.h"

#include "gui/nguiadjustdisplaywindow.h"
#include "gui/nguicolorslidergroup.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguislider2.h"
#include "variable/nvariableserver.h"

// Adds the variable server to the tool window fixture, so a test can seed variables before it
// opens the window and read back what the window writes.
class GuiAdjustDisplayWindowTest : public GuiToolWindowTest
{
protected:
    typedef nGuiAdjustDisplayWindow W;

    void SetUp() override
    {
        GuiToolWindowTest::SetUp();
        // Taken once in SetUp, so every test and Var() read the same global context.
        this->vars = nVariableServer::Instance();
    }
    const nVariable* Var(const char* name) const
    {
        // Answers nullptr while the name has never been set in the global context, which lets a
        // test tell a variable the window has not written yet from a written one.
        return this->vars->GetGlobalVariableContext().GetVariable(this->vars->GetVariableHandle(name));
    }
    /// moves a group's slider as the user would; the change arrives at
    /// the next frame
    void Move(nGuiHoriSliderGroup* group, float value)
    {
        // SetValue's answer is asserted so a value the group rejects stops the move before a frame
        // is spent; an ASSERT here leaves only Move, and the calling test goes on.
        ASSERT_TRUE(group->SetValue(value));
        // Each move gets its own frame 0.1 s later than the last, starting from the fixture's t of
        // 10, so the change is delivered before the test reads the variable.
        this->Frame(this->t += 0.1);
    }

    // Set in SetUp.
    nVariableServer* vars = nullptr;
};

// Checks each group's label, format, range, knob size, step and the value it shows when no
// variable exists yet, then that the first frame writes every variable.
TEST_F(GuiAdjustDisplayWindowTest, ThirteenGroupsWithTheirRangesAndDefaults)
{
    // NoiseScale is unset before the window opens, so the 100 it shows comes from the window's
    // default, not from a variable.
    ASSERT_EQ(nullptr, this->Var("NoiseScale"));
    W* w = this->Open<W>("nguiadjustdisplaywindow");
    EXPECT_STREQ("Display Adjustments", w->GetTitle());
    EXPECT_EQ("Saturate Balance HdrBloomIntensity HdrBrightPassThresholdSlider HdrBrightPassOffsetSlider FogColor "
              "FogNearSlider FogFarSlider FocusDistSlider FocusLengthSlider NoiseIntensitySlider NoiseScaleSlider "
              "NoiseFreqSlider",
              Children(w));
    // One row per horizontal group; "shown" is the value the group holds at open with no variables
    // set: 1 for the saturation and HDR groups, 0 for fog and focus, 100 for noise scale and
    // frequency.
    const struct
    {
        const char* name;
        const char* left;
        const char* right;
        float minValue, maxValue, knobSize, increment, shown;
    } hori[] = {
        {"Saturate", "Saturate", "%.2f", 0.0f, 5.0f, 0.5f, 0.01f, 1.0f},
        {"HdrBloomIntensity", "HDR Intensity", "%.1f", 0.0f, 10.0f, 1.0f, 0.1f, 1.0f},
        {"HdrBrightPassThresholdSlider", "HDR Threshold", "%.1f", 0.0f, 5.0f, 1.0f, 0.1f, 1.0f},
        {"HdrBrightPassOffsetSlider", "HDR Offset", "%.1f", 0.0f, 5.0f, 1.0f, 0.1f, 1.0f},
        {"FogNearSlider", "Fog Near", "%.1f", 0.1f, 10000.0f, 100.0f, 0.1f, 0.0f},
        {"FogFarSlider", "Fog Far", "%.1f", 0.1f, 10000.0f, 100.0f, 0.1f, 0.0f},
        {"FocusDistSlider", "Focus Dist", "%.2f", 0.0f, 100.0f, 10.0f, 0.01f, 0.0f},
        {"FocusLengthSlider", "Focus Length", "%.2f", 0.01f, 1000.0f, 100.0f, 1.0f, 0.0f},
        {"NoiseIntensitySlider", "Noise Intensity", "%.2f", 0.0f, 1.0f, 0.1f, 0.01f, 0.0f},
        {"NoiseScaleSlider", "Noise Scale", "%.2f", 1.0f, 100.0f, 10.0f, 0.01f, 100.0f},
        {"NoiseFreqSlider", "Noise Freq", "%.2f", 0.0f, 100.0f, 10.0f, 0.01f, 100.0f},
    };
    // The group's name goes into every expectation, so a failure names the row.
    for (const auto& h : hori)
    {
        nGuiHoriSliderGroup* g = w->GetHoriGroup(h.name);
        ASSERT_NE(nullptr, g) << h.name;
        EXPECT_STREQ(h.left, g->GetLeftText()) << h.name;
        EXPECT_STREQ(h.right, g->GetRightText()) << h.name;
        EXPECT_EQ(h.minValue, g->GetMinValue()) << h.name;
        EXPECT_EQ(h.maxValue, g->GetMaxValue()) << h.name;
        EXPECT_EQ(h.knobSize, g->GetKnobSize()) << h.name;
        EXPECT_EQ(h.increment, g->GetIncrement()) << h.name;
        // Every horizontal group has the same label widths, whatever its range.
        EXPECT_EQ(0.3f, g->GetLeftWidth()) << h.name;
        EXPECT_EQ(0.1f, g->GetRightWidth()) << h.name;
        EXPECT_TRUE(g->GetFloatValues()) << h.name;
        EXPECT_EQ(h.shown, g->GetValue()) << h.name;
    }
    // Balance starts white and lets each channel reach 5; fog colour starts fully transparent
    // black with a maximum of 1.
    nGuiColorSliderGroup* balance = w->GetColorGroup("Balance");
    EXPECT_STREQ("Balance", balance->GetLabelText());
    EXPECT_EQ(5.0f, balance->GetMaxIntensity());
    EXPECT_TRUE(balance->GetColor().IsEqual(vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f));
    nGuiColorSliderGroup* fog = w->GetColorGroup("FogColor");
    EXPECT_STREQ("Fog Color", fog->GetLabelText());
    EXPECT_EQ(1.0f, fog->GetMaxIntensity());
    EXPECT_TRUE(fog->GetColor().IsEqual(vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f));

    // stacked 0.005 apart; the window is 15 rows high
    const float s = w->GetHoriGroup("Saturate")->GetMinSize().y;
    // The first group starts 0.005 below the window's top, and each later one starts 0.005 below
    // the one above it.
    EXPECT_NEAR(0.005f, w->GetHoriGroup("Saturate")->GetRect().v0.y, 1e-6f);
    EXPECT_NEAR(w->GetColorGroup("Balance")->GetRect().v1.y + 0.005f,
                w->GetHoriGroup("HdrBloomIntensity")->GetRect().v0.y, 1e-6f);
    // The window's height is 15 rows of the group height plus the gap: with a group height of 0.03
    // it is 15 × 0.035 = 0.525.
    EXPECT_TRUE(RectNear(rectangle(0.0f, 0.0f, 0.5f, 15.0f * (s + 0.005f)), w->GetRect()));

    // the sliders' placement is a change: every variable is written
    this->Frame(this->t += 0.1);
    // After the first frame the right label formats 100 with "%.2f", giving "100.00".
    EXPECT_STREQ("100.00", w->GetHoriGroup("NoiseScaleSlider")->GetRightLabel()->GetText());
    // Walks every index the window defines and checks that each variable now exists.
    for (int v = 0; v < W::NumVariables; v++)
    {
        EXPECT_NE(nullptr, this->Var(W::VariableName(W::Variable(v)))) << W::VariableName(W::Variable(v));
    }
    ASSERT_EQ(nVariable::Float, this->Var("NoiseScale")->GetType());
    EXPECT_FLOAT_EQ(100.0f, this->Var("NoiseScale")->GetFloat());
    EXPECT_TRUE(this->Var("Balance")->GetVector4().IsEqual(vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f));
}

// Fog near and far share one vector, and focus distance and length share another; moving one
// slider must keep the other's value in the shared vector.
TEST_F(GuiAdjustDisplayWindowTest, FogAndFocusGroupsShareAVector)
{
    this->vars->SetVectorVariable("FogDistances", vector4(10.0f, 200.0f, 7.0f, 7.0f));
    this->vars->SetVectorVariable("CameraFocus", vector4(20.0f, 300.0f, 0.0f, 0.0f));
    W* w = this->Open<W>("nguiadjustdisplaywindow");
    EXPECT_EQ(10.0f, w->GetHoriGroup("FogNearSlider")->GetValue());
    EXPECT_EQ(200.0f, w->GetHoriGroup("FogFarSlider")->GetValue());
    EXPECT_EQ(300.0f, w->GetHoriGroup("FocusLengthSlider")->GetValue());
    // The first frame writes back all sliders, so the later move is the only change seen after it.
    this->Frame(this->t += 0.1);

    this->Move(w->GetHoriGroup("FogNearSlider"), 50.0f);
    const vector4 fog = this->Var("FogDistances")->GetVector4();
    EXPECT_NEAR(50.0f, fog.x, 1e-3f);
    EXPECT_NEAR(200.0f, fog.y, 1e-3f);
    // The seeded 7 in z and w does not survive: the window writes the vector with only its two
    // slider values.
    EXPECT_EQ(0.0f, fog.z);
    EXPECT_EQ(0.0f, fog.w);
    this->Move(w->GetHoriGroup("FocusDistSlider"), 42.0f);
    const vector4 focus = this->Var("CameraFocus")->GetVector4();
    EXPECT_NEAR(42.0f, focus.x, 1e-3f);
    EXPECT_NEAR(300.0f, focus.y, 1e-3f);
}

// Seeds variables with the expected types, with another vector type and with an int, and checks
// what the window reads and what the next frame writes back.
TEST_F(GuiAdjustDisplayWindowTest, ReadsWhatTheVariablesHoldAndReplacesOtherTypes)
{
    this->vars->SetFloatVariable("Saturation", 2.5f);
    this->vars->SetVectorVariable("Balance", vector4(2.0f, 1.0f, 0.5f, 1.0f));
    // FogColor is stored as nFloat4 rather than vector4; the window still reads its colour, and
    // the next frame rewrites it as Vector4.
    this->vars->SetGlobalVariable(nVariable(this->vars->GetVariableHandle("FogColor"), nFloat4{0.5f, 0.25f, 0.0f, 1.0f}));
    // An int where a float is expected reads as missing, so the slider falls back to 0 and the
    // frame writes a float 0 over it.
    this->vars->SetIntVariable(this->vars->GetVariableHandle("NoiseIntensity"), 3);
    W* w = this->Open<W>("nguiadjustdisplaywindow");
    EXPECT_EQ(2.5f, w->GetHoriGroup("Saturate")->GetValue());
    EXPECT_TRUE(w->GetColorGroup("Balance")->GetColor().IsEqual(vector4(2.0f, 1.0f, 0.5f, 1.0f), 0.0f));
    EXPECT_TRUE(w->GetColorGroup("FogColor")->GetColor().IsEqual(vector4(0.5f, 0.25f, 0.0f, 1.0f), 0.0f));
    EXPECT_EQ(0.0f, w->GetHoriGroup("NoiseIntensitySlider")->GetValue()) << "an int reads as missing";
    EXPECT_EQ(0.0f, w->GetValue(W::NoiseIntensity).x);

    this->Frame(this->t += 0.1);
    ASSERT_EQ(nVariable::Float, this->Var("NoiseIntensity")->GetType());
    EXPECT_EQ(0.0f, this->Var("NoiseIntensity")->GetFloat());
    ASSERT_EQ(nVariable::Vector4, this->Var("FogColor")->GetType());

    // a change made elsewhere shows when the sliders are read again
    this->vars->SetFloatVariable("Saturation", 4.0f);
    // Sliders are refreshed from the variables on this call as well as on show.
    w->UpdateSlidersFromVariables();
    EXPECT_EQ(4.0f, w->GetHoriGroup("Saturate")->GetValue());
    w->Hide();
    // Hiding drops the window's slider groups, so the lookup by name finds none.
    EXPECT_EQ(nullptr, w->GetHoriGroup("Saturate"));
    EXPECT_EQ(4.0f, w->GetValue(W::Saturation).x) << "the values read last stay";
}

//------------------------------------------------------------------------------
//  The slider groups: the horizontal group's slider and labels, its label
//  formats (checked before use), its value and events; the colour group's
//  intensity and normalised colour, its slider, and the colour adjust
//  window it opens.
//------------------------------------------------------------------------------
#include "guitooltest.h"

#include "gui/nguicoloradjust.h"
#include "gui/nguicoloradjustwindow.h"
#include "gui/nguicolorlabel.h"
#include "gui/nguicolorslidergroup.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguislider2.h"
#include "gui/nguitextlabel.h"

class GuiSliderGroupTest : public GuiToolTest
{
protected:
    nGuiHoriSliderGroup* NewGroup()
    {
        return this->Make<nGuiHoriSliderGroup>("nguihorislidergroup", "group", rectangle(0.1f, 0.1f, 0.6f, 0.2f));
    }
    nGuiColorSliderGroup* NewColorGroup()
    {
        return this->Make<nGuiColorSliderGroup>("nguicolorslidergroup", "color",
                                                rectangle(0.1f, 0.3f, 0.6f, 0.4f));
    }
};

TEST_F(GuiSliderGroupTest, ShowsASliderBetweenTwoLabels)
{
    nGuiHoriSliderGroup* group = this->NewGroup();
    group->Show();
    nGuiSlider2* slider = group->GetSlider();
    ASSERT_NE(nullptr, slider);
    EXPECT_TRUE(slider->IsHorizontal());
    // The tests show range = max - min + knob size: the default gives 11 with knob 1, 5 to 15
    // gives 11, and -20 to 20 with knob 2 gives 42.
    EXPECT_FLOAT_EQ(11.0f, slider->GetRange());
    EXPECT_FLOAT_EQ(1.0f, slider->GetKnobSize());
    EXPECT_FLOAT_EQ(0.0f, slider->GetPosition());
    EXPECT_STREQ("", group->GetLeftLabel()->GetText());
    EXPECT_STREQ("", group->GetRightLabel()->GetText());
    EXPECT_EQ(nGuiTextLabel::Right, group->GetLeftLabel()->GetAlignment());
    EXPECT_STREQ("GuiSmall", group->GetLeftLabel()->GetFont());
    EXPECT_FLOAT_EQ(0.3f, group->GetLeftLabel()->GetColor().z);

    // 0.5 wide: left label 20 %, right label 10 %, the slider between
    EXPECT_NEAR(0.1f, group->GetLeftLabel()->GetRect().v1.x, 1e-6f);
    EXPECT_NEAR(0.1f, slider->GetRect().v0.x, 1e-6f);
    EXPECT_NEAR(0.45f, slider->GetRect().v1.x, 1e-6f);
    EXPECT_NEAR(0.45f, group->GetRightLabel()->GetRect().v0.x, 1e-6f);
    EXPECT_NEAR(0.5f, group->GetRightLabel()->GetRect().v1.x, 1e-6f);
    // The group is as high as its slider needs, and the labels take that same height.
    EXPECT_FLOAT_EQ(slider->GetMinSize().y, group->GetMinSize().y);
    EXPECT_FLOAT_EQ(slider->GetMinSize().y, group->GetLeftLabel()->GetRect().Height());

    // Hide releases the slider and both labels and removes every attachment.
    group->Hide();
    EXPECT_EQ(nullptr, group->GetSlider());
    EXPECT_EQ(nullptr, this->ks->Lookup(this->Path("group/LeftLabel").c_str()));
    EXPECT_EQ(nullptr, this->ks->Lookup(this->Path("group/RightLabel").c_str()));
    EXPECT_EQ(0, group->GetNumAttachments());
}

TEST_F(GuiSliderGroupTest, TheLabelsShowTheValueThroughTheirFormats)
{
    const struct
    {
        const char* left;
        const char* right;
        float value;
        bool floats;
        const char* shownLeft;
        const char* shownRight;
    } cases[] = {
        {"Red", "%d", 3.7f, false, "Red", "3"},
        {"", "%.2f", 3.7f, true, "", "3.70"},
        {"%d of 10", "%5.1f%%", 7.25f, true, "7 of 10", "  7.2%"},
        {"-%d", "%x", -3.9f, false, "--3", "fffffffd"},
    };
    // A minimum of -10 lets the negative value stand; the conversion letter, not the float flag,
    // decides how the value prints, so "%d of 10" shows 7.25 as 7, and integer conversions
    // truncate: 3.7 as 3, -3.9 as -3.
    for (const auto& c : cases)
    {
        nGuiHoriSliderGroup* group = this->NewGroup();
        group->SetLeftText(c.left);
        group->SetRightText(c.right);
        group->SetFloatValues(c.floats);
        group->SetMinValue(-10.0f);
        group->SetValue(c.value);
        group->Show();
        this->Frame(this->t += 1.0);
        EXPECT_STREQ(c.shownLeft, group->GetLeftLabel()->GetText()) << c.left;
        EXPECT_STREQ(c.shownRight, group->GetRightLabel()->GetText()) << c.right;
        // Each case releases its group, so the next NewGroup can reuse the name "group".
        group->Release();
    }
}

TEST_F(GuiSliderGroupTest, AFormatIsCheckedBeforeUse)
{
    const struct
    {
        const char* format;
        bool floats;
        const char* shown;
    } cases[] = {
        {"%d", true, "3"},
        {"%.2f", false, "3.00"},
        {"100%%", false, "100%"},
        {"%-4d|", false, "3   |"},
        // shown as they are: no argument for a second conversion, a string,
        // a write through %n, a length modifier, a width from the arguments
        {"%d and %d", false, "%d and %d"},
        {"%s", false, "%s"},
        {"%n", false, "%n"},
        {"%ld", false, "%ld"},
        {"%*d", false, "%*d"},
        {"%99999d", false, "%99999d"},
        {"50%", false, "50%"},
        {"%c", false, "%c"},
    };
    for (const auto& c : cases)
    {
        // The float flag does not override the format: "%d" with floats true gives "3", "%.2f"
        // with floats false gives "3.00"; every rejected format comes back unchanged rather than
        // half formatted.
        EXPECT_STREQ(c.shown, nGuiHoriSliderGroup::FormatLabel(c.format, 3.7f, c.floats).Get()) << c.format;
    }
    // a label never grows past its buffer
    EXPECT_EQ(1023, nGuiHoriSliderGroup::FormatLabel("value: %1023d", 1.0f, false).Length());
}

TEST_F(GuiSliderGroupTest, TheSliderRunsFromTheMinimumToTheMaximum)
{
    nGuiHoriSliderGroup* group = this->NewGroup();
    group->SetMinValue(5.0f);
    group->SetMaxValue(15.0f);
    // while hidden the value is only kept; the show places the knob there
    group->SetValue(7.0f);
    EXPECT_FLOAT_EQ(7.0f, group->GetValue());
    group->Show();
    // The knob position is value - min: 7 - 5 = 2, and the range is 15 - 5 + 1 = 11.
    EXPECT_FLOAT_EQ(2.0f, group->GetSlider()->GetPosition());
    EXPECT_FLOAT_EQ(11.0f, group->GetSlider()->GetRange());
    group->SetValue(9.0f);
    // Once shown, a new value moves the knob at once: 9 - 5 = 4.
    EXPECT_FLOAT_EQ(4.0f, group->GetSlider()->GetPosition());
}

TEST_F(GuiSliderGroupTest, TheLabelsAlignTheirTextsAsSetBeforeTheShow)
{
    nGuiHoriSliderGroup* group = this->NewGroup();
    group->Show();
    // By default the left label is right aligned and the right label left aligned, so both texts
    // lean towards the slider.
    EXPECT_EQ(nGuiTextLabel::Right, group->GetLeftLabel()->GetAlignment());
    EXPECT_EQ(nGuiTextLabel::Left, group->GetRightLabel()->GetAlignment());

    // the labels keep what they were made with until the next show
    group->SetLeftTextAlignment(nGuiTextLabel::Center);
    group->SetRightTextAlignment(nGuiTextLabel::Right);
    EXPECT_EQ(nGuiTextLabel::Right, group->GetLeftLabel()->GetAlignment());
    group->Hide();
    group->Show();
    EXPECT_EQ(nGuiTextLabel::Center, group->GetLeftLabel()->GetAlignment());
    EXPECT_EQ(nGuiTextLabel::Right, group->GetRightLabel()->GetAlignment());
}

TEST_F(GuiSliderGroupTest, AMoveOfTheSliderIsTheGroupsChangeWithTheNewValue)
{
    nGuiHoriSliderGroup* group = this->NewGroup();
    group->SetMinValue(5.0f);
    group->SetValue(5.0f);
    group->Show();
    this->Frame(this->t += 1.0);
    this->listener->heard.clear();
    // The step moves the knob from 0 to 1, so the value becomes min + 1 = 6.
    group->GetSlider()->StepForward(1.0f);
    // read when the event is heard, before any frame
    EXPECT_FLOAT_EQ(6.0f, group->GetValue());
    // The group posts exactly one SliderChanged under its own name.
    EXPECT_EQ(1u, std::count(this->listener->heard.begin(), this->listener->heard.end(),
                             std::string("SliderChanged group")));
}

TEST_F(GuiSliderGroupTest, ScriptCommands)
{
    nGuiHoriSliderGroup* group = this->NewGroup();
    const std::string g = this->Path("group");
    // Each setter is a script command; the braces keep "%d dB" as one argument.
    this->Tcl(g + ".setlefttext Gain\n" + g + ".setrighttext {%d dB}\n" + g + ".setminvalue -20\n" + g +
              ".setmaxvalue 20\n" + g + ".setleftwidth 0.3\n" + g + ".setrightwidth 0.2\n" + g +
              ".setlabelfont GuiDefault\n" + g + ".setknobsize 2\n" + g + ".setvalue 4");
    // getvalue prints the value with one decimal.
    EXPECT_EQ("4.0", this->Tcl(g + ".getvalue"));
    EXPECT_STREQ("Gain", group->GetLeftText());
    EXPECT_FLOAT_EQ(-20.0f, group->GetMinValue());
    EXPECT_FLOAT_EQ(20.0f, group->GetMaxValue());
    EXPECT_FLOAT_EQ(0.3f, group->GetLeftWidth());
    EXPECT_FLOAT_EQ(0.2f, group->GetRightWidth());
    EXPECT_FLOAT_EQ(2.0f, group->GetKnobSize());
    group->Show();
    this->Frame(this->t += 1.0);
    EXPECT_STREQ("4 dB", group->GetRightLabel()->GetText());
    EXPECT_STREQ("GuiDefault", group->GetRightLabel()->GetFont());
    // 20 - (-20) + 2 = 42, using the knob size set by script.
    EXPECT_FLOAT_EQ(42.0f, group->GetSlider()->GetRange());
}

//------------------------------------------------------------------------------
//  The colour slider group
//------------------------------------------------------------------------------

TEST_F(GuiSliderGroupTest, AColourIsItsIntensityTimesItsNormalisedColour)
{
    nGuiColorSliderGroup* group = this->NewColorGroup();
    // A new group starts at intensity 1, which the intensity label shows as "1.00".
    EXPECT_FLOAT_EQ(1.0f, group->GetIntensity());
    group->Show();
    EXPECT_STREQ("1.00", group->GetIntensityLabel()->GetText());
    // SetColor splits the colour: the intensity is the largest of r, g and b, and the normalised
    // colour is rgb divided by it with alpha kept, so (0.5, 0.25, 0) gives 0.5 and (1, 0.5, 0).
    const struct
    {
        vector4 color;
        float intensity;
        vector4 norm;
        const char* shown;
    } cases[] = {
        {vector4(0.5f, 0.25f, 0.0f, 1.0f), 0.5f, vector4(1.0f, 0.5f, 0.0f, 1.0f), "0.50"},
        {vector4(0.0f, 2.0f, 1.0f, 0.5f), 2.0f, vector4(0.0f, 1.0f, 0.5f, 0.5f), "2.00"},
        // black: no division by zero, the slider brings up white
        {vector4(0.0f, 0.0f, 0.0f, 0.75f), 0.0f, vector4(1.0f, 1.0f, 1.0f, 0.75f), "0.00"},
    };
    for (const auto& c : cases)
    {
        // Each case also checks the knob at the intensity and the swatch in the full colour given.
        group->SetColor(c.color);
        EXPECT_FLOAT_EQ(c.intensity, group->GetIntensity());
        EXPECT_TRUE(group->GetNormColor().IsEqual(c.norm, 1e-6f)) << c.shown;
        EXPECT_STREQ(c.shown, group->GetIntensityLabel()->GetText());
        EXPECT_FLOAT_EQ(c.intensity, group->GetSlider()->GetPosition());
        EXPECT_TRUE(group->GetColorLabel()->GetColor().IsEqual(c.color, 1e-6f)) << c.shown;
    }
}

TEST_F(GuiSliderGroupTest, TheColourGroupsTextsTakeTheLabelFontSetBeforeTheShow)
{
    nGuiColorSliderGroup* group = this->NewColorGroup();
    auto textLabel = [this]() {
        return static_cast<nGuiTextLabel*>(this->ks->Lookup(this->Path("color/TextLabel").c_str()));
    };
    group->Show();
    ASSERT_NE(nullptr, textLabel());
    EXPECT_STREQ("GuiSmall", textLabel()->GetFont());
    EXPECT_STREQ("GuiSmall", group->GetIntensityLabel()->GetFont());

    group->SetLabelFont("GuiDefault");
    // A font set after the show reaches both labels only after the next Hide and Show.
    EXPECT_STREQ("GuiSmall", textLabel()->GetFont()) << "until the next show";
    group->Hide();
    group->Show();
    EXPECT_STREQ("GuiDefault", textLabel()->GetFont());
    EXPECT_STREQ("GuiDefault", group->GetIntensityLabel()->GetFont());
    // A null font name is fatal, with this message.
    EXPECT_OSTREL_FATAL(group->SetLabelFont(nullptr), "a colour slider group needs a font name");
}

TEST_F(GuiSliderGroupTest, TheColourSliderScalesTheNormalisedColour)
{
    nGuiColorSliderGroup* group = this->NewColorGroup();
    group->SetColor(vector4(0.5f, 0.25f, 0.0f, 1.0f));
    group->Show();
    // The knob covers intensities 0 to 1 with a knob of 0.1: 1 - 0 + 0.1 = 1.1.
    EXPECT_FLOAT_EQ(1.1f, group->GetSlider()->GetRange());
    EXPECT_FLOAT_EQ(0.1f, group->GetSlider()->GetKnobSize());
    this->Frame(this->t += 1.0);
    this->listener->heard.clear();
    group->GetSlider()->SetPosition(0.2f);
    this->Frame(this->t += 1.0);
    // The new intensity 0.2 scales the normalised (1, 0.5, 0) to (0.2, 0.1, 0); alpha stays at 1.
    EXPECT_TRUE(group->GetColor().IsEqual(vector4(0.2f, 0.1f, 0.0f, 1.0f), 1e-6f));
    EXPECT_STREQ("0.20", group->GetIntensityLabel()->GetText());
    EXPECT_EQ(1u, std::count(this->listener->heard.begin(), this->listener->heard.end(),
                             std::string("SliderChanged color")));

    // black brought up by the slider is a grey
    group->SetColor(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    this->Frame(this->t += 1.0);
    group->GetSlider()->SetPosition(0.4f);
    this->Frame(this->t += 1.0);
    EXPECT_TRUE(group->GetColor().IsEqual(vector4(0.4f, 0.4f, 0.4f, 1.0f), 1e-6f));
}

TEST_F(GuiSliderGroupTest, TheSwatchOpensOneColourAdjustWindow)
{
    // the colour adjust window's frame
    for (const char* name : {"titlebar", "close_n", "close_p", "close_h", "window"})
    {
        // Dummy brushes of 16 by 16 for the frame of the colour adjust window.
        this->Brush(name, 16.0f, 16.0f);
    }
    nGuiColorSliderGroup* group = this->NewColorGroup();
    group->SetColor(vector4(0.5f, 0.25f, 0.0f, 1.0f));
    group->Show();
    this->Frame(this->t += 1.0);
    // A click on the swatch opens the window holding the normalised colour, not the full one.
    this->ClickOn(group->GetColorLabel(), this->t += 1.0);
    nGuiColorAdjustWindow* window = group->GetColorAdjustWindow();
    ASSERT_NE(nullptr, window);
    nGuiColorAdjust* adjust = window->GetColorAdjust();
    ASSERT_NE(nullptr, adjust);
    EXPECT_TRUE(adjust->GetColor().IsEqual(vector4(1.0f, 0.5f, 0.0f, 1.0f), 1e-6f));

    this->ClickOn(group->GetColorLabel(), this->t += 1.0);
    EXPECT_EQ(window, group->GetColorAdjustWindow());
    // A second click reuses the open window: searching past it finds no other window of that
    // class.
    EXPECT_EQ(nullptr, this->gui->FindWindowByClass("nguicoloradjustwindow", window));

    // a new hue in the window keeps the intensity
    this->listener->heard.clear();
    // Setting that slider to 1 turns the third component of the normalised colour from 0 to 1; the
    // full colour is that times the kept intensity 0.5.
    adjust->GetSlider(3)->GetSlider()->SetPosition(1.0f);
    this->Frame(this->t += 1.0);
    EXPECT_TRUE(group->GetNormColor().IsEqual(vector4(1.0f, 0.5f, 1.0f, 1.0f), 1e-6f));
    EXPECT_TRUE(group->GetColor().IsEqual(vector4(0.5f, 0.25f, 0.5f, 1.0f), 1e-6f));
    EXPECT_EQ(1u, std::count(this->listener->heard.begin(), this->listener->heard.end(),
                             std::string("SliderChanged color")));

    // hiding the group closes its window
    group->Hide();
    // Hiding the group requests the window's close instead of destroying it at once.
    EXPECT_TRUE(window->IsCloseRequested());
}

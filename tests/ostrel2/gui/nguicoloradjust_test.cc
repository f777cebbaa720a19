//------------------------------------------------------------------------------
//  The colour adjust widget: its layout, the colour through the channel and
//  brightness sliders, black given a brightness, and the echoes of the
//  sliders it moves itself.
//------------------------------------------------------------------------------
#include "guitooltest.h"

#include "gui/nguicoloradjust.h"
#include "gui/nguicolorlabel.h"
#include "gui/nguicolorpicker.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguislider2.h"
#include "gui/nguitextlabel.h"

// The enum values are the slider indices passed to GetSlider, in the order brightness, red, green,
// blue, alpha.
class GuiColorAdjustTest : public GuiToolTest
{
protected:
    enum
    {
        Brightness,
        Red,
        Green,
        Blue,
        Alpha
    };

    nGuiColorAdjust* NewAdjust(const vector4& color)
    {
        // The widget is shown before the colour is set, then Settle runs so that the slider moves
        // caused by SetColor are not counted as changes.
        nGuiColorAdjust* adjust =
            this->Make<nGuiColorAdjust>("nguicoloradjust", "adjust", rectangle(0.1f, 0.1f, 0.35f, 0.75f));
        adjust->Show();
        adjust->SetColor(color);
        this->Settle();
        return adjust;
    }

    /// frames until the sliders' own moves have come back
    void Settle()
    {
        // Two frames pass before the log is cleared.
        this->Frame(this->t += 1.0);
        this->Frame(this->t += 1.0);
        this->listener->heard.clear();
    }

    /// the user moves a slider
    void Move(nGuiColorAdjust* adjust, int slider, float value)
    {
        // Sets the inner slider's position directly, as a drag would; the change only arrives with
        // the frame.
        adjust->GetSlider(slider)->GetSlider()->SetPosition(value);
        this->Frame(this->t += 1.0);
    }

    size_t Changes()
    {
        // Counts only "SliderChanged adjust" entries, so other events in the log do not matter.
        return size_t(std::count(this->listener->heard.begin(), this->listener->heard.end(),
                                 std::string("SliderChanged adjust")));
    }
};

TEST_F(GuiColorAdjustTest, AChannelSliderChangesOneChannel)
{
    nGuiColorAdjust* adjust = this->NewAdjust(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    // Setting red to 0.5 on white changes only x; the brightness stays at 1 because green and blue
    // are still 1.
    this->Move(adjust, Red, 0.5f);
    EXPECT_TRUE(adjust->GetColor().IsEqual(vector4(0.5f, 1.0f, 1.0f, 1.0f), 1e-6f));
    EXPECT_FLOAT_EQ(1.0f, adjust->GetBrightness());
    EXPECT_FLOAT_EQ(1.0f, adjust->GetSlider(Brightness)->GetSlider()->GetPosition());
    EXPECT_EQ(1u, this->Changes());
    EXPECT_TRUE(adjust->GetColorLabel()->GetColor().IsEqual(vector4(0.5f, 1.0f, 1.0f, 1.0f), 1e-6f));
    // every slider's number shows its quantity
    this->Frame(this->t += 1.0);
    EXPECT_STREQ("0.50", adjust->GetSlider(Red)->GetRightLabel()->GetText());
    EXPECT_STREQ("1.00", adjust->GetSlider(Green)->GetRightLabel()->GetText());

    // lowering every channel lowers the brightness with them
    this->Move(adjust, Green, 0.25f);
    this->Move(adjust, Blue, 0.0f);
    this->Move(adjust, Red, 0.4f);
    EXPECT_TRUE(adjust->GetColor().IsEqual(vector4(0.4f, 0.25f, 0.0f, 1.0f), 1e-6f));
    // The brightness the test expects is the largest channel, 0.4.
    EXPECT_FLOAT_EQ(0.4f, adjust->GetBrightness());
    // The brightness slider and the picker only show the new value after Settle's frames.
    this->Settle();
    EXPECT_FLOAT_EQ(0.4f, adjust->GetSlider(Brightness)->GetSlider()->GetPosition());
    EXPECT_FLOAT_EQ(0.4f, adjust->GetColorPicker()->GetBrightness());

    this->Move(adjust, Alpha, 0.3f);
    EXPECT_FLOAT_EQ(0.3f, adjust->GetColor().w);
    // Alpha goes both to the colour's w and to the picker's alpha.
    EXPECT_FLOAT_EQ(0.3f, adjust->GetColorPicker()->GetAlpha());
}

TEST_F(GuiColorAdjustTest, TheBrightnessScalesTheChannels)
{
    nGuiColorAdjust* adjust = this->NewAdjust(vector4(1.0f, 0.5f, 0.0f, 1.0f));
    // Lowering the brightness from 1 to 0.5 halves each channel: (1, 0.5, 0) becomes (0.5, 0.25,
    // 0).
    this->Move(adjust, Brightness, 0.5f);
    EXPECT_TRUE(adjust->GetColor().IsEqual(vector4(0.5f, 0.25f, 0.0f, 1.0f), 1e-6f));
    EXPECT_EQ(1u, this->Changes());
    EXPECT_FLOAT_EQ(0.5f, adjust->GetSlider(Red)->GetSlider()->GetPosition());
    EXPECT_FLOAT_EQ(0.25f, adjust->GetSlider(Green)->GetSlider()->GetPosition());

    // the moved sliders report back; the widget takes no change from that
    this->listener->heard.clear();
    this->Frame(this->t += 1.0);
    EXPECT_EQ(0u, this->Changes());
    EXPECT_TRUE(adjust->GetColor().IsEqual(vector4(0.5f, 0.25f, 0.0f, 1.0f), 1e-6f));

    // blue was not moved: the user's next move of it counts at once
    this->Move(adjust, Blue, 0.3f);
    EXPECT_TRUE(adjust->GetColor().IsEqual(vector4(0.5f, 0.25f, 0.3f, 1.0f), 1e-6f));
    EXPECT_EQ(1u, this->Changes());
}

TEST_F(GuiColorAdjustTest, BlackGivenABrightnessIsGrey)
{
    nGuiColorAdjust* adjust = this->NewAdjust(vector4(0.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(0.0f, adjust->GetBrightness());
    // From black, a brightness of 0.5 gives grey at 0.5 and keeps the alpha of 0.5.
    this->Move(adjust, Brightness, 0.5f);
    EXPECT_TRUE(adjust->GetColor().IsEqual(vector4(0.5f, 0.5f, 0.5f, 0.5f), 1e-5f));
    // too dark to lift: black stays black
    adjust->SetColor(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    this->Settle();
    this->Move(adjust, Brightness, 0.003f);
    EXPECT_TRUE(adjust->GetColor().IsEqual(vector4(0.0f, 0.0f, 0.0f, 1.0f), 1e-6f));
}

TEST_F(GuiColorAdjustTest, ItsLayoutIsTheSameAtEveryShow)
{
    nGuiColorAdjust* adjust = this->NewAdjust(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    // The names are used as the widget names its children; the index checks below use 0 for the
    // picker, 1 for brightness, 2 for the swatch, 3 and 4 for red and green, and 6 for alpha.
    const char* names[] = {"ColorPicker", "BrignessSlider", "ActiveColor", "RedSlider",
                           "GreenSlider", "BlueSlider",     "AlphaSlider"};
    std::vector<rectangle> first;
    for (const char* name : names)
    {
        nGuiWidget* w = this->Child<nGuiWidget>(std::string("adjust/") + name);
        ASSERT_NE(nullptr, w) << name;
        first.push_back(w->GetRect());
    }
    // One layout unit is 0.01 scaled by 640/1024 across and 480/768 down, which gives 0.00625 on
    // both axes.
    const float hu = 0.01f * 640.0f / 1024.0f;
    const float vu = 0.01f * 480.0f / 768.0f;
    const rectangle picker = first[0];
    EXPECT_NEAR(2.0f * vu, picker.v0.y, 1e-6f);
    // 0.25 is the widget's width, so the picker's right edge is 0.25 - 2.85 * 0.00625 = 0.2321875.
    EXPECT_NEAR(0.25f - 2.85f * hu, picker.v1.x, 1e-6f);
    // the swatch: half a unit left of the picker, at the reference size
    EXPECT_NEAR(picker.v0.x - 0.5f * hu, first[2].v1.x, 1e-6f);
    // The swatch height is 0.292 * 480 / 768 = 0.1825.
    EXPECT_NEAR(0.292f * 480.0f / 768.0f, first[2].Height(), 1e-6f);
    // the sliders one below the other
    EXPECT_NEAR(picker.v1.y + 3.0f * vu, first[1].v0.y, 1e-6f);
    EXPECT_NEAR(first[1].v1.y + 2.55f * vu, first[3].v0.y, 1e-6f);
    EXPECT_NEAR(first[3].v1.y + 1.5f * vu, first[4].v0.y, 1e-6f);
    // The alpha slider runs from one unit in to one unit short of the widget's width.
    EXPECT_NEAR(hu, first[6].v0.x, 1e-6f);
    EXPECT_NEAR(0.25f - hu, first[6].v1.x, 1e-6f);
    EXPECT_STREQ("Brightness", this->Child<nGuiHoriSliderGroup>("adjust/BrignessSlider")->GetLeftText());

    // Hiding removes the children; showing again must rebuild them at the same rectangles.
    adjust->Hide();
    EXPECT_EQ(nullptr, this->Child<nGuiWidget>("adjust/ColorPicker"));
    EXPECT_EQ(0, adjust->GetNumAttachments());
    adjust->Show();
    for (size_t i = 0; i < first.size(); i++)
    {
        EXPECT_TRUE(RectNear(first[i], this->Child<nGuiWidget>(std::string("adjust/") + names[i])->GetRect()))
            << names[i];
    }
}

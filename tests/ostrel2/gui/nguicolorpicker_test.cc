//------------------------------------------------------------------------------
//  The colour picker: its channels, the hexagon it answers inside, picking
//  by press and drag, the image drawn at its own size with the brightness.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "gui/nguicolorpicker.h"

namespace
{
::testing::AssertionResult Near(const vector4& expected, const vector4& actual)
{
    // Compares each component with a tolerance of 1e-5 and, on failure, prints both colours in
    // full.
    if ((fabsf(expected.x - actual.x) > 1e-5f) || (fabsf(expected.y - actual.y) > 1e-5f) ||
        (fabsf(expected.z - actual.z) > 1e-5f) || (fabsf(expected.w - actual.w) > 1e-5f))
    {
        return ::testing::AssertionFailure() << "expected " << expected.x << " " << expected.y << " " << expected.z
                                             << " " << expected.w << ", got " << actual.x << " " << actual.y << " "
                                             << actual.z << " " << actual.w;
    }
    return ::testing::AssertionSuccess();
}
}

class GuiColorPickerTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The brush uses a 170 by 141 pixel part of a 256 by 256 texture.
        this->WriteTexture("hex_256x256.png", 256, 256);
        // 170 x 141 pixels: the hexagon's height over width
        this->userSkin->AddBrush("colorhex", "tex:hex_256x256.png", vector2(0.0f, 0.0f), vector2(170.0f, 141.0f),
                                 vector4(1.0f, 1.0f, 1.0f, 1.0f));
        this->window = this->gui->NewWindow("nguiwindow", true);
        // The picker is a 0.4 by 0.4 square at (0.2, 0.2), which the At helper maps fractions
        // onto.
        this->picker = this->New<nGuiColorPicker>("nguicolorpicker",
                                                  std::string(this->window->GetFullName().Get()) + "/picker",
                                                  rectangle(0.2f, 0.2f, 0.6f, 0.6f));
        this->listener = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/listener",
                                                     rectangle(0.0f, 0.0f, 0.0f, 0.0f));
        // Only events from the picker are recorded.
        this->listener->only = "picker";
        this->gui->RegisterEventListener(this->listener);
    }

    /// a point of the picker's rectangle from its fractions
    vector2 At(float u, float v) const { return vector2(0.2f + 0.4f * u, 0.2f + 0.4f * v); }

    nGuiWindow* window = nullptr;
    nGuiColorPicker* picker = nullptr;
    nGuiTestListener* listener = nullptr;
};

TEST_F(GuiColorPickerTest, ChannelsAtTheSamplePoints)
{
    const struct
    {
        float x;
        float y;
        float channel;
    } cases[] = {
        {0.75f, 0.5f, 1.0f}, {0.5f, 0.5f, 1.0f}, {0.25f, 0.5f, 0.5f}, {0.5f, 1.0f, 0.5f},
        {0.1f, 0.9f, 0.0f},
        // clamped into the unit square first
        {1.5f, -1.0f, 1.0f}, {-0.5f, 0.5f, 0.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(c.channel, nGuiColorPicker::ComputeChannel(c.x, c.y)) << c.x << " " << c.y;
    }
    // the centre is white; red lies at the right corner
    const vector4 centre = this->picker->ComputeColor(0.5f, 0.5f);
    EXPECT_EQ(vector4(1.0f, 1.0f, 1.0f, 1.0f), centre);
    const vector4 right = this->picker->ComputeColor(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(1.0f, right.x);
    EXPECT_LT(right.y, 0.1f);
    EXPECT_LT(right.z, 0.1f);
    EXPECT_FLOAT_EQ(1.0f, right.w);
}

TEST_F(GuiColorPickerTest, InsideIsTheHexagonOfTheRectangle)
{
    const struct
    {
        float u;
        float v;
        bool inside;
    } cases[] = {
        {0.5f, 0.5f, true},   {0.05f, 0.05f, false}, {0.95f, 0.95f, false}, {0.5f, 0.0f, true},
        {0.5f, 1.0f, true},   {0.02f, 0.5f, true},   {0.98f, 0.5f, true},   {0.0f, 0.5f, false},
        {0.15f, 0.1f, false}, {0.3f, 0.1f, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.inside, this->picker->Inside(this->At(c.u, c.v))) << c.u << " " << c.v;
    }
    // (0.1, 0.4) is left of the picker's rectangle, which starts at x 0.2.
    EXPECT_FALSE(this->picker->Inside(vector2(0.1f, 0.4f)));
    // A hidden picker reports no point as inside.
    this->picker->Hide();
    EXPECT_FALSE(this->picker->Inside(this->At(0.5f, 0.5f)));
}

TEST_F(GuiColorPickerTest, PressAndDragPickReleaseDoesNot)
{
    // Brightness and alpha scale the picked colour, so the white centre becomes (0.5, 0.5, 0.5,
    // 0.25).
    this->picker->SetBrightness(0.5f);
    this->picker->SetAlpha(0.25f);
    this->Press(this->At(0.5f, 0.5f).x, this->At(0.5f, 0.5f).y);
    this->Frame(11.0);
    EXPECT_TRUE(Near(vector4(0.5f, 0.5f, 0.5f, 0.25f), this->picker->GetColor()));
    // Each pick posts one "SliderChanged picker".
    EXPECT_EQ(1, std::count(this->listener->heard.begin(), this->listener->heard.end(), "SliderChanged picker"));

    // dragging inside picks, outside the hexagon nothing changes
    this->MoveMouse(this->At(0.95f, 0.5f).x, this->At(0.95f, 0.5f).y);
    this->Frame(12.0);
    const vector4 reddish = this->picker->GetColor();
    EXPECT_NEAR(0.5f, reddish.x, 1e-5f);
    EXPECT_LT(reddish.y, 0.5f);
    this->MoveMouse(this->At(0.05f, 0.05f).x, this->At(0.05f, 0.05f).y);
    this->Frame(13.0);
    // The corner at (0.05, 0.05) is outside the hexagon, so the colour stays as it was and the
    // count stays at two.
    EXPECT_EQ(reddish, this->picker->GetColor());
    EXPECT_EQ(2, std::count(this->listener->heard.begin(), this->listener->heard.end(), "SliderChanged picker"));

    // the release picks where it is, without an event
    this->Release(this->At(0.5f, 0.5f).x, this->At(0.5f, 0.5f).y);
    this->Frame(14.0);
    EXPECT_TRUE(Near(vector4(0.5f, 0.5f, 0.5f, 0.25f), this->picker->GetColor()));
    EXPECT_EQ(2, std::count(this->listener->heard.begin(), this->listener->heard.end(), "SliderChanged picker"));

    // moving without the button picks nothing
    this->MoveMouse(this->At(0.95f, 0.5f).x, this->At(0.95f, 0.5f).y);
    this->Frame(15.0);
    EXPECT_TRUE(Near(vector4(0.5f, 0.5f, 0.5f, 0.25f), this->picker->GetColor()));
}

TEST_F(GuiColorPickerTest, ShownItTakesItsImageAndItsSizeAndDrawsItTinted)
{
    // OnShow is called directly; it sets the "colorhex" brush and fixes the minimum and maximum
    // size to that brush's size.
    this->picker->OnShow();
    EXPECT_STREQ("colorhex", this->picker->GetDefaultBrush());
    const vector2 size = this->gui->ComputeScreenSpaceBrushSize("colorhex");
    EXPECT_EQ(size, this->picker->GetMinSize());
    EXPECT_EQ(size, this->picker->GetMaxSize());

    this->picker->SetBrightness(0.5f);
    this->picker->SetAlpha(0.75f);
    // The render log shows the texture bound and a diffuse colour of the brightness on each of r,
    // g and b, with the alpha as w.
    this->gui->SetTime(20.0);
    this->Render();
    EXPECT_EQ(std::vector<std::string>{"DiffMap0 tex:hex_256x256.png"}, GuiLogLines("DiffMap0"));
    EXPECT_EQ("MatDiffuse 0.5 0.5 0.5 0.75", GuiLogLines("MatDiffuse").back());
}

TEST_F(GuiColorPickerTest, WithoutItsImageItSaysSoAndDrawsNothing)
{
    // With BeginBrushes called on the user skin before OnShow, the picker finds no "colorhex"
    // brush: its size stays zero, nothing is drawn, and a message is logged.
    this->userSkin->BeginBrushes();
    this->picker->OnShow();
    EXPECT_EQ(vector2(0.0f, 0.0f), this->picker->GetMinSize());
    this->Render();
    EXPECT_TRUE(GuiLogLines("DiffMap0").empty());
    EXPECT_NE(std::string::npos, this->log->text.find("neither skin has a brush 'colorhex'"));
}

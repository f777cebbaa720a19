//------------------------------------------------------------------------------
//  Bars and colour labels: the filled part of a bar and of its brush per
//  fill mode and segment count; the colour label's texture from the skin's
//  prefix and postfix, held while shown, and its colour.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "gui/nguibar.h"
#include "gui/nguicolorlabel.h"
#include "gui/nguiresource.h"

// The bar lives under the user root window; its default brush "white" is the fill and its disabled
// brush "other" is the background.
class GuiBarTest : public GuiTest
{
protected:
    nGuiBar* NewBar(const rectangle& r)
    {
        nGuiBar* bar = this->New<nGuiBar>("nguibar", "/res/gui/UserRootWindow/bar", r);
        bar->SetDefaultBrush("white");
        bar->SetDisabledBrush("other");
        return bar;
    }
};

// For each fill mode and segment count, checks both the screen part of the fill and the matching
// part of the brush's uv.
TEST_F(GuiBarTest, TheFillCoversItsShareOfTheRectangleAndOfTheBrush)
{
    const rectangle r(0.2f, 0.4f, 0.6f, 0.5f);
    // The fill's uv is this brush rectangle cut in the same proportion as the screen rectangle.
    const rectangle uv = this->userSkin->FindBrush("white")->GetUvRect();
    const float du = uv.v1.x - uv.v0.x;
    const float dv = uv.v1.y - uv.v0.y;
    // Each case is mode, fill state, segment count, expected fill rectangle and its uv. Mode 0
    // with 0.5 on x 0.2..0.6 gives 0.2..0.4; mode 1 fills from the right and gives 0.4..0.6. With
    // 10 segments, 0.99 drops to 9 whole segments, 0.9: mode 0 reaches 0.2 + 0.9 × 0.4 = 0.56, and
    // mode 3 fills from the bottom, from 0.5 − 0.9 × 0.1 = 0.41.
    const struct
    {
        int mode;
        float state;
        int segments;
        rectangle fill;
        rectangle fillUv;
    } cases[] = {
        {0, 0.5f, 0, rectangle(0.2f, 0.4f, 0.4f, 0.5f), rectangle(uv.v0.x, uv.v0.y, uv.v0.x + 0.5f * du, uv.v1.y)},
        {1, 0.5f, 0, rectangle(0.4f, 0.4f, 0.6f, 0.5f), rectangle(uv.v1.x - 0.5f * du, uv.v0.y, uv.v1.x, uv.v1.y)},
        // the texture's v grows upwards: the top of the bar is the top of the brush
        {2, 0.5f, 0, rectangle(0.2f, 0.4f, 0.6f, 0.45f), rectangle(uv.v0.x, uv.v1.y - 0.5f * dv, uv.v1.x, uv.v1.y)},
        {3, 0.5f, 0, rectangle(0.2f, 0.45f, 0.6f, 0.5f), rectangle(uv.v0.x, uv.v0.y, uv.v1.x, uv.v0.y + 0.5f * dv)},
        // a mode that is none fills from the left
        {7, 0.25f, 0, rectangle(0.2f, 0.4f, 0.3f, 0.5f), rectangle(uv.v0.x, uv.v0.y, uv.v0.x + 0.25f * du, uv.v1.y)},
        // 10 segments at 0.99 fill 9 of them
        {0, 0.99f, 10, rectangle(0.2f, 0.4f, 0.56f, 0.5f), rectangle(uv.v0.x, uv.v0.y, uv.v0.x + 0.9f * du, uv.v1.y)},
        {3, 0.99f, 10, rectangle(0.2f, 0.41f, 0.6f, 0.5f), rectangle(uv.v0.x, uv.v0.y, uv.v1.x, uv.v0.y + 0.9f * dv)},
        {0, 1.0f, 4, r, uv},
        {0, 0.0f, 0, rectangle(0.2f, 0.4f, 0.2f, 0.5f), rectangle(uv.v0.x, uv.v0.y, uv.v0.x, uv.v1.y)},
    };
    // One bar serves every case; each case sets all three properties, so none carries over from
    // the one before.
    nGuiBar* bar = this->NewBar(r);
    for (const auto& c : cases)
    {
        bar->SetFillMode(c.mode);
        bar->SetFillState(c.state);
        bar->SetNumSegments(c.segments);
        // Render clears the log, so each case sees only its own lines and draws.
        this->Render();
        // the background (the disabled brush's texture), then the fill
        EXPECT_EQ((std::vector<std::string>{"DiffMap0 tex:other_128x64.png", "DiffMap0 tex:gui_256x256.png"}),
                  GuiLogLines("DiffMap0"));
        ASSERT_EQ(2u, this->Draws().size());
        // Whatever the fill, the background covers the whole rectangle with the full "other"
        // brush.
        EXPECT_TRUE(RectNear(r, DrawnRect(this->Draws()[0], 0)));
        EXPECT_TRUE(RectNear(this->userSkin->FindBrush("other")->GetUvRect(), DrawnUv(this->Draws()[0], 0)));
        // Tells the failing case apart in the output.
        const std::string what = std::to_string(c.mode) + " " + Num(c.state) + " " + std::to_string(c.segments);
        EXPECT_TRUE(RectNear(c.fill, DrawnRect(this->Draws()[1], 0))) << what;
        EXPECT_TRUE(RectNear(c.fillUv, DrawnUv(this->Draws()[1], 0))) << what;
    }
    // The loop's last case has no segments, so the state is not segmented.
    EXPECT_FALSE(bar->IsFillStateSegmented());
    bar->SetNumSegments(10);
    bar->SetFillState(0.99f);
    EXPECT_TRUE(bar->IsFillStateSegmented());
    // Ten segments at 0.99 round down to 9 of 10, giving 0.9.
    EXPECT_FLOAT_EQ(0.9f, bar->GetSegmentedFillState());
}

TEST_F(GuiBarTest, BadFillValuesAndMissingBrushesAreReportedNotFatal)
{
    nGuiBar* bar = this->NewBar(rectangle(0.2f, 0.4f, 0.6f, 0.5f));
    bar->SetFillState(0.5f);
    // Values outside 0..1 are refused and the earlier 0.5 stays.
    for (float bad : {-0.1f, 1.5f})
    {
        bar->SetFillState(bad);
        EXPECT_EQ(0.5f, bar->GetFillState());
    }
    bar->SetNumSegments(4);
    // A negative count is refused and the earlier 4 stays.
    bar->SetNumSegments(-1);
    EXPECT_EQ(4, bar->GetNumSegments());
    // The message names the widget, the value kept and the value refused.
    EXPECT_NE(std::string::npos,
              this->log->text.find("nGuiBar::SetFillState(): 'bar' keeps 0.5, 1.5 is not between 0 and 1"));
    EXPECT_NE(std::string::npos, this->log->text.find("nGuiBar::SetNumSegments(): 'bar' keeps 4 segments"));

    bar->SetDefaultBrush("nofill");
    bar->SetDisabledBrush("noback");
    this->Render();
    this->Render();
    // With neither brush in either skin nothing is drawn, and the failure is only logged.
    EXPECT_TRUE(this->Draws().empty());
    EXPECT_NE(std::string::npos, this->log->text.find("neither skin has a brush 'nofill'"));
    EXPECT_NE(std::string::npos, this->log->text.find("neither skin has a brush 'noback'"));
}

// Each label sits under the user root window at the same rectangle; only its name differs.
class GuiColorLabelTest : public GuiTest
{
protected:
    nGuiColorLabel* NewLabel(const char* name)
    {
        return this->New<nGuiColorLabel>("nguicolorlabel", std::string("/res/gui/UserRootWindow/") + name,
                                         rectangle(0.1f, 0.1f, 0.3f, 0.2f));
    }
};

TEST_F(GuiColorLabelTest, TheSkinsTextureTintedByTheColourWhileShown)
{
    // The texture file is the skin's prefix, the label's name and the postfix: "tex:hud/" +
    // "playerhealth" + "_8x8.png".
    this->WriteTexture("hud/playerhealth_8x8.png", 8, 8);
    this->userSkin->SetTexturePrefix("tex:hud/");
    this->userSkin->SetTexturePostfix("_8x8.png");
    nGuiColorLabel* health = this->NewLabel("health");
    health->SetTextureName("playerhealth");
    // Showing loads the texture at once, before any draw.
    health->Show();
    EXPECT_EQ(std::vector<std::string>{"Load tex:hud/playerhealth_8x8.png"}, GuiLogLines("Load"));

    health->SetColor(vector4(1.0f, 0.5f, 0.25f, 0.5f));
    this->Render();
    EXPECT_EQ(std::vector<std::string>{"DiffMap0 tex:hud/playerhealth_8x8.png"}, GuiLogLines("DiffMap0"));
    // The label's colour goes to the material's diffuse colour, which tints the texture.
    EXPECT_EQ(std::vector<std::string>{"MatDiffuse 1 0.5 0.25 0.5"}, GuiLogLines("MatDiffuse"));
    ASSERT_EQ(1u, this->Draws().size());
    EXPECT_TRUE(RectNear(rectangle(0.1f, 0.1f, 0.3f, 0.2f), DrawnRect(this->Draws()[0], 0)));
    // The label uses the whole texture, from 0 to 1, not a brush's part of it.
    EXPECT_TRUE(RectNear(rectangle(0.0f, 0.0f, 1.0f, 1.0f), DrawnUv(this->Draws()[0], 0)));

    // a disabled colour label is not drawn
    health->Disable();
    this->Render();
    EXPECT_TRUE(this->Draws().empty());

    // a second label shares the texture; it goes with the last one hidden
    nGuiColorLabel* enemy = this->NewLabel("enemy");
    enemy->SetTextureName("playerhealth");
    enemy->Show();
    // A second label with the same name reuses the loaded texture, so nothing is loaded again.
    EXPECT_TRUE(GuiLogLines("Load").empty());
    health->Hide();
    EXPECT_EQ(nullptr, health->GetTexture());
    // Hiding one holder drops its own pointer, but the texture stays while the other label holds
    // it.
    EXPECT_TRUE(GuiLogLines("Unload").empty());
    enemy->Hide();
    EXPECT_EQ(std::vector<std::string>{"Unload tex:hud/playerhealth_8x8.png"}, GuiLogLines("Unload"));
}

// A label that is never shown and has no texture name set loads "white", composed with the skin's
// prefix and postfix, at its first draw, with a white diffuse colour.
TEST_F(GuiColorLabelTest, ALabelNeverShownLoadsItsTextureWhenFirstDrawn)
{
    this->WriteTexture("white_4x4.png", 4, 4);
    this->userSkin->SetTexturePrefix("tex:");
    this->userSkin->SetTexturePostfix("_4x4.png");
    nGuiColorLabel* label = this->NewLabel("swatch");
    this->Render();
    EXPECT_EQ(std::vector<std::string>{"Load tex:white_4x4.png"}, GuiLogLines("Load"));
    EXPECT_EQ(std::vector<std::string>{"MatDiffuse 1 1 1 1"}, GuiLogLines("MatDiffuse"));
    EXPECT_NE(nullptr, label->GetTexture());
}

// No file was written and no postfix is set, so "tex:missing" cannot load and showing the label
// must end the run; the pattern accepts either message.
TEST_F(GuiColorLabelTest, ATextureThatDoesNotLoadIsFatal)
{
    this->userSkin->SetTexturePrefix("tex:");
    nGuiColorLabel* label = this->NewLabel("broken");
    label->SetTextureName("missing");
    // the texture server's own message comes first when it has one
    EXPECT_OSTREL_FATAL(label->Show(),
                        "(nGuiColorLabel: failed to load texture|Failed to open texture file).*missing");
}

//------------------------------------------------------------------------------
//  Labels whose text changes over time: the tooltip's box, place and
//  fade-in, the ticker's scroll, the fading label's fade-out.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "gui/nguifadeouttextlabel.h"
#include "gui/nguitickerwidget.h"
#include "gui/nguitooltip.h"

// Texts renders one frame and returns the logged Text lines, one for each string drawn.
class GuiToolTipTest : public GuiTest
{
protected:
    /// the text lines of the next render
    std::vector<std::string> Texts()
    {
        this->Render();
        return GuiLogLines("Text");
    }
};

TEST_F(GuiToolTipTest, TheTooltipFitsItsTextBelowThePointerAndFadesIn)
{
    nGuiToolTip* tip = this->New<nGuiToolTip>("nguitooltip", "/res/gui/Tooltip", rectangle(0.0f, 0.0f, 0.1f, 0.1f));
    this->MoveMouse(0.5f, 0.5f);
    this->Frame(11.0);
    // the first call only finds the tooltip and hides it
    this->gui->ShowToolTip("hello", vector4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(tip->IsShown());
    // From 20.0 on, the call shows the tooltip and starts its fade-in at this clock.
    this->SetClock(20.0);
    this->gui->ShowToolTip("hello", vector4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(tip->IsShown());
    // 5 characters of 0.01, a border of 0.005 each side and 0.0025 more;
    // 32 pixels below the pointer
    const float top = 0.5f + 32.0f / 768.0f;
    EXPECT_TRUE(RectNear(rectangle(0.5f, top, 0.5f + 0.0625f, top + 0.02f), tip->GetRect()));

    const struct
    {
        double clock;
        const char* alpha;
    } frames[] = {{20.0, "0"}, {20.075, "0.5"}, {20.15, "1"}, {21.0, "1"}};
    // Alpha rises linearly from 0 at 20.0 to 1 after 0.15 s, so 20.075 gives 0.5. Later clocks
    // stay at 1.
    for (const auto& f : frames)
    {
        this->SetClock(f.clock);
        this->gui->ShowToolTip("hello", vector4(0.0f, 0.0f, 0.0f, 1.0f));
        const std::vector<std::string> texts = this->Texts();
        ASSERT_EQ(1u, texts.size()) << f.clock;
        // Only text and colour are compared: the substring ends at the first '|' after index 11,
        // just past the colour's last field.
        EXPECT_EQ(std::string("Text hello|0 0 0 ") + f.alpha, texts[0].substr(0, texts[0].find('|', 11)))
            << f.clock;
    }
    // After drawing, the global colour is back to opaque white, so the fade's alpha is not left in
    // it.
    EXPECT_EQ(vector4(1.0f, 1.0f, 1.0f, 1.0f), this->gui->GetGlobalColor());

    // a longer text resizes the box at once; near the bottom-right corner
    // it moves onto the screen, keeping its size
    this->MoveMouse(0.99f, 0.99f);
    this->Frame(12.0);
    this->gui->ShowToolTip("hello world", vector4(0.0f, 0.0f, 0.0f, 1.0f));
    // At 0.99 the box would cross both screen edges, so it is moved to end at 1.0 on each axis.
    // Eleven characters give 0.11 + 0.0125 = 0.1225 of width.
    EXPECT_TRUE(RectNear(rectangle(1.0f - 0.1225f, 0.98f, 1.0f, 1.0f), tip->GetRect()));

    // a frame without a call hides it
    this->Render();
    this->Render();
    EXPECT_FALSE(tip->IsShown());
}

TEST_F(GuiToolTipTest, TheTickerScrollsOnceAfterARestart)
{
    nGuiTickerWidget* ticker = this->New<nGuiTickerWidget>("nguitickerwidget", "/res/gui/UserRootWindow/ticker",
                                                           rectangle(0.2f, 0.1f, 0.6f, 0.15f));
    const std::string path = ticker->GetFullName().Get();
    ticker->SetText("news");
    ticker->SetDefaultBrush("white");
    EXPECT_EQ("3.0", this->Tcl(path + ".getscrollspeed"));
    EXPECT_TRUE(this->Texts().empty()) << "a new ticker waits for a restart";

    // The restart at clock 10 fixes the start of the run, with speed 0.5.
    this->Tcl(path + ".setscrollspeed 0.5");
    this->SetClock(10.0);
    this->Tcl(path + ".restart");
    EXPECT_TRUE(this->Texts().empty()) << "no time has passed";
    const struct
    {
        double clock;
        const char* text;
    } frames[] = {
        // at half a screen width per second, cut at the right edge
        {10.2, "Text news|1 1 1 1|0.5 0.1 0.54 0.15|40|GuiDefault"},
        {10.02, "Text news|1 1 1 1|0.59 0.1 0.6 0.15|40|GuiDefault"},
        // past the widget's left edge it runs on to the screen's
        {11.25, "Text news|1 1 1 1|-0.025 0.1 0.015 0.15|40|GuiDefault"},
        {11.5, nullptr},
        {10.5, nullptr},
    };
    // The left edge is 0.6 - 0.5 × (clock - 10), taken from the clock alone, so 10.02 after 10.2
    // still works. 10.2 gives 0.5. 10.02 gives 0.59 with the right end cut at 0.6. 11.25 gives
    // -0.025. At 11.5 the text has left the screen, and going back to 10.5 draws nothing once the
    // run has finished.
    for (const auto& f : frames)
    {
        this->SetClock(f.clock);
        const std::vector<std::string> texts = this->Texts();
        EXPECT_EQ(f.text ? std::vector<std::string>{f.text} : std::vector<std::string>{}, texts) << f.clock;
        EXPECT_TRUE(GuiLogLines("DiffMap0").empty()) << "no background";
    }
    EXPECT_TRUE(ticker->IsFinished());

    // A zero or negative speed is refused and logged, and the speed stays 0.5.
    for (const char* bad : {"0", "-1"})
    {
        this->Tcl(path + ".setscrollspeed " + bad);
        EXPECT_EQ("0.5", this->Tcl(path + ".getscrollspeed")) << bad;
    }
    EXPECT_NE(std::string::npos, this->log->text.find("nGuiTickerWidget::SetScrollSpeed(): 'ticker' keeps 0.5, the "
                                                      "speed must be greater than 0 (not -1)"));
}

TEST_F(GuiToolTipTest, TheFadingLabelsTextFadesOutOverTenSeconds)
{
    nGuiFadeOutTextLabel* label = this->New<nGuiFadeOutTextLabel>(
        "nguifadeouttextlabel", "/res/gui/UserRootWindow/message", rectangle(0.2f, 0.8f, 0.8f, 0.9f));
    // The label's colour alpha of 0.8 is the starting alpha of the fade.
    label->SetColor(vector4(1.0f, 0.5f, 0.0f, 0.8f));
    label->SetDefaultBrush("white");
    // The clock is set before SetText, which takes 10.0 as the start of the fade.
    this->SetClock(10.0);
    label->SetText("Well Done!");
    const struct
    {
        double clock;
        const char* colour;
    } frames[] = {{10.0, "1 0.5 0 0.8"}, {15.0, "1 0.5 0 0.4"}, {20.0, "1 0.5 0 0"}, {20.5, nullptr}};
    // Text alpha falls linearly from 0.8 to 0 over ten seconds, so 15.0 gives 0.4. After 20.0 the
    // text is not drawn, while the brush stays opaque white.
    for (const auto& f : frames)
    {
        this->SetClock(f.clock);
        const std::vector<std::string> texts = this->Texts();
        EXPECT_EQ("MatDiffuse 1 1 1 1", GuiLogLines("MatDiffuse").at(0)) << "the brush does not fade";
        if (f.colour)
        {
            ASSERT_EQ(1u, texts.size()) << f.clock;
            EXPECT_EQ(std::string("Text Well Done!|") + f.colour, texts[0].substr(0, texts[0].find('|', 16)))
                << f.clock;
        }
        else
        {
            EXPECT_TRUE(texts.empty()) << f.clock;
        }
    }
    // A new text restarts the fade at the current clock, 20.5, so the text draws again.
    label->SetText("Again");
    EXPECT_EQ(1u, this->Texts().size()) << "a new text is opaque again";
}

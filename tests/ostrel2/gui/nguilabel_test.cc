//------------------------------------------------------------------------------
//  Labels and text labels: which brush a label shows, how a text label
//  draws its text, the number commands, alignment names, fonts and texts
//  with characters above 127.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "gfx2/nfont2.h"
#include "gui/nguilabel.h"
#include "gui/nguitextlabel.h"
#include "resource/nresourceserver.h"

#include <climits>
#include <cstdio>

// Each of the three brushes points at its own texture, so the one DiffMap0 line a render logs
// tells which brush the label drew.
class GuiLabelTest : public GuiTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first because it creates userSkin, which the brushes are added to.
        GuiTest::SetUp();
        const vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
        const vector2 size(16.0f, 16.0f);
        this->userSkin->AddBrush("d", "tex:default_16x16.png", vector2(0.0f, 0.0f), size, white);
        this->userSkin->AddBrush("h", "tex:highlight_16x16.png", vector2(0.0f, 0.0f), size, white);
        this->userSkin->AddBrush("x", "tex:disabled_16x16.png", vector2(0.0f, 0.0f), size, white);
    }
    // Every text label gets the rectangle (0.2, 0.4, 0.6, 0.5). The text rectangles expected below
    // are this rectangle inset by the border. With border 0.01 0.02, for example, they are
    // 0.2+0.01, 0.4+0.02, 0.6-0.01 and 0.5-0.02, that is 0.21 0.42 0.59 0.48.
    nGuiTextLabel* TextLabel(const char* name)
    {
        return this->New<nGuiTextLabel>("nguitextlabel", std::string("/res/gui/UserRootWindow/") + name,
                                        rectangle(0.2f, 0.4f, 0.6f, 0.5f));
    }
};

TEST_F(GuiLabelTest, ALabelShowsItsDefaultHighlightOrDisabledBrush)
{
    nGuiLabel* label =
        this->New<nGuiLabel>("nguilabel", "/res/gui/UserRootWindow/l", rectangle(0.1f, 0.1f, 0.2f, 0.2f));
    label->SetDefaultBrush("d");
    label->SetHighlightBrush("h");
    label->SetDisabledBrush("x");
    // Each case gives the enabled state, whether the label blinks, the GUI time and the texture
    // expected. In both disabled cases the disabled texture is expected, whether or not the label
    // blinks.
    const struct
    {
        bool enabled;
        bool blinking;
        double time;
        const char* texture;
    } cases[] = {
        {true, false, 10.75, "tex:default_16x16.png"},
        // blink rate 1 s: the highlight in the second half of each second
        {true, true, 10.25, "tex:default_16x16.png"},
        {true, true, 10.75, "tex:highlight_16x16.png"},
        {false, false, 10.25, "tex:disabled_16x16.png"},
        {false, true, 10.75, "tex:disabled_16x16.png"},
    };
    for (const auto& c : cases)
    {
        c.enabled ? label->Enable() : label->Disable();
        // Blinking is set again in each case, so no case depends on the one before it.
        label->SetBlinking(c.blinking, 0.0);
        // The time is set on the GUI server before rendering, because the label reads the time
        // while it draws.
        this->gui->SetTime(c.time);
        this->Render();
        // Exactly one DiffMap0 line is expected, so the label binds one texture per render.
        EXPECT_EQ(std::vector<std::string>{std::string("DiffMap0 ") + c.texture}, GuiLogLines("DiffMap0"))
            << c.enabled << " " << c.blinking << " " << c.time;
    }

    // without brush names it draws nothing, and not its children either
    label->SetDefaultBrush("");
    // The last case left the label disabled, so the disabled brush is cleared as well as the
    // default one. Otherwise the label would still have a brush to draw.
    label->SetDisabledBrush("");
    EXPECT_EQ("", this->Tcl("/res/gui/UserRootWindow/l.getdefaultbrush"));
    // The child has a brush of its own, so an empty log shows that the parent stops drawing before
    // it reaches its children.
    nGuiLabel* child = this->New<nGuiLabel>("nguilabel", "/res/gui/UserRootWindow/l/c", rectangle());
    child->SetDefaultBrush("d");
    this->Render();
    EXPECT_TRUE(GuiLogLines("Draw").empty());

    // it notes the mouse over it
    label->Enable();
    // The point (0.15, 0.15) lies inside the label's rectangle from 0.1 to 0.2. The label was
    // enabled again first, because the last brush case left it disabled.
    this->MoveMouse(0.15f, 0.15f);
    // Moving the mouse alone is not checked. The frame is what updates the mouse-over state the
    // label reports.
    this->Frame(11.0);
    EXPECT_TRUE(label->IsMouseOver());
    // The point (0.5, 0.5) is outside the label, so the next frame clears the state.
    this->MoveMouse(0.5f, 0.5f);
    this->Frame(12.0);
    EXPECT_FALSE(label->IsMouseOver());
}

TEST_F(GuiLabelTest, ATextLabelDrawsItsTextOverItsBrushInItsRectangle)
{
    nGuiTextLabel* label = this->TextLabel("t");
    label->SetDefaultBrush("d");
    // an empty text draws only the brush
    this->Render();
    // With no text, the render logs only the brush's single Draw line.
    EXPECT_EQ(std::vector<std::string>{"Draw 6"}, GuiLogLines("Draw"));
    EXPECT_TRUE(GuiLogLines("Text").empty());

    label->SetText("Hull 100");
    // The colour is set through the script command and read back through the getter. The getter
    // formats each component with one decimal.
    this->Tcl("/res/gui/UserRootWindow/t.setcolor 1 0.5 0 1");
    this->Tcl("/res/gui/UserRootWindow/t.setborder 0.01 0.02");
    EXPECT_EQ("1.0 0.5 0.0 1.0", this->Tcl("/res/gui/UserRootWindow/t.getcolor"));
    float bx = 0.0f, by = 0.0f;
    // The border is parsed back into floats, so the check does not depend on how the command
    // formats them.
    ASSERT_EQ(2, sscanf(this->Tcl("/res/gui/UserRootWindow/t.getborder").c_str(), "%f %f", &bx, &by));
    EXPECT_EQ(vector2(0.01f, 0.02f), vector2(bx, by));
    // Nothing resets a setting between cases, so each setup adds to the ones before it. Only the
    // fourth field of the Text line changes, while the text, colour, rectangle and font stay the
    // same.
    const struct
    {
        const char* setup;
        const char* text;
    } cases[] = {
        {"", "Text Hull 100|1 0.5 0 1|0.21 0.42 0.59 0.48|36|GuiDefault"},
        {"setalignment left", "Text Hull 100|1 0.5 0 1|0.21 0.42 0.59 0.48|40|GuiDefault"},
        {"setalignment right", "Text Hull 100|1 0.5 0 1|0.21 0.42 0.59 0.48|48|GuiDefault"},
        {"setclipping false", "Text Hull 100|1 0.5 0 1|0.21 0.42 0.59 0.48|112|GuiDefault"},
        {"setvcenter false", "Text Hull 100|1 0.5 0 1|0.21 0.42 0.59 0.48|80|GuiDefault"},
    };
    for (const auto& c : cases)
    {
        // An empty setup renders the label as it was left.
        if (c.setup[0])
        {
            this->Tcl(std::string("/res/gui/UserRootWindow/t.") + c.setup);
        }
        this->Render();
        // The brush's Draw lines come first, then the Text lines, so one vector checks both
        // counts.
        std::vector<std::string> drawn = GuiLogLines("Draw");
        for (const std::string& line : GuiLogLines("Text"))
        {
            drawn.push_back(line);
        }
        EXPECT_EQ((std::vector<std::string>{"Draw 6", c.text}), drawn)
            << c.setup;
    }
    // Word break is added on top of right alignment, no clipping and no vertical centring. The
    // getters below confirm that those settings still hold.
    label->SetWordBreak(true);
    this->Render();
    EXPECT_EQ("Text Hull 100|1 0.5 0 1|0.21 0.42 0.59 0.48|336|GuiDefault", GuiLogLines("Text")[0]);
    EXPECT_EQ("right", this->Tcl("/res/gui/UserRootWindow/t.getalignment"));
    EXPECT_EQ("false", this->Tcl("/res/gui/UserRootWindow/t.getclipping"));
}

TEST_F(GuiLabelTest, TheTextBlinksWithItsOwnPeriodAndPressedShiftsIt)
{
    nGuiTextLabel* label = this->TextLabel("t");
    label->SetText("Warning");
    // A zero border makes the text rectangle exactly the label's rectangle, 0.2 0.4 0.6 0.5.
    label->SetBorder(vector2(0.0f, 0.0f));
    label->SetBlinking(true, 0.0);
    label->SetBlinkRate(10.0);
    // The blink colour replaces the white text colour at the sampled times where the table expects
    // "1 0 0 1".
    label->SetBlinkColor(vector4(1.0f, 0.0f, 0.0f, 1.0f));
    const struct
    {
        double time;
        const char* color;
    } cases[] = {{10.25, "1 1 1 1"}, {10.45, "1 1 1 1"}, {10.65, "1 0 0 1"}, {10.85, "1 1 1 1"}, {11.15, "1 0 0 1"}};
    for (const auto& c : cases)
    {
        this->gui->SetTime(c.time);
        this->Render();
        ASSERT_EQ(1u, GuiLogLines("Text").size());
        EXPECT_EQ(std::string("Text Warning|") + c.color + "|0.2 0.4 0.6 0.5|36|GuiDefault", GuiLogLines("Text")[0])
            << c.time;
    }
    // drawn pressed: shifted, in its colour whatever the blinking
    this->gui->SetTime(10.65);
    // RenderText is called directly, not through Render, so the log is cleared by hand first.
    GuiLog().clear();
    // Drawn pressed, the rectangle moves by 0.0015 on every coordinate. The colour stays white at
    // 10.65, where the blinking case above drew red.
    label->RenderText(true);
    EXPECT_EQ(std::vector<std::string>{"Text Warning|1 1 1 1|0.2015 0.4015 0.6015 0.5015|36|GuiDefault"},
              GuiLogLines("Text"));
}

TEST_F(GuiLabelTest, NumbersInAndOutOfTheText)
{
    this->TextLabel("t");
    const char* label = "/res/gui/UserRootWindow/t.";
    // setint writes the number as the text, which gettext returns unchanged.
    this->Tcl(std::string(label) + "setint -42");
    EXPECT_EQ("-42", this->Tcl(std::string(label) + "gettext"));
    // getint reads leading digits after optional spaces and a sign, and gives 0 when the text does
    // not start with a number. Values beyond the int range come back as INT_MAX or INT_MIN.
    const struct
    {
        const char* text;
        int value;
    } cases[] = {
        {"-42", -42},
        {"123abc", 123},
        {"abc", 0},
        {"  +7 ships", 7},
        {"", 0},
        {"\xc3\xa9t\xc3\xa9 12", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    // The label is looked up by path because the helper's return value was not kept.
    nGuiTextLabel* t = static_cast<nGuiTextLabel*>(this->ks->Lookup("/res/gui/UserRootWindow/t"));
    for (const auto& c : cases)
    {
        t->SetText(c.text);
        EXPECT_EQ(std::to_string(c.value), this->Tcl(std::string(label) + "getint")) << c.text;
    }
}

TEST_F(GuiLabelTest, AlignmentNamesAreExact)
{
    nGuiTextLabel* t = this->TextLabel("t");
    // Alignment names are matched exactly, so "Left" is fatal while "left" is accepted.
    this->Tcl("/res/gui/UserRootWindow/t.setalignment left");
    EXPECT_EQ(nGuiTextLabel::Left, t->GetAlignment());
    EXPECT_OSTREL_FATAL(this->Tcl("/res/gui/UserRootWindow/t.setalignment Left"),
                        "nguitextlabel.setalign: Invalid align string 'Left'");
    // A null text is refused by an assertion on the argument.
    EXPECT_OSTREL_FATAL(t->SetText(nullptr), "expression: text\n");
}

TEST_F(GuiLabelTest, TheFontIsLookedUpAtTheFirstDrawAndKept)
{
    nGuiTextLabel* t = this->TextLabel("t");
    t->SetText("Ammo");
    // The font is named here but only looked up when the label is first drawn.
    this->Tcl("/res/gui/UserRootWindow/t.setfont GuiSmall");
    this->Render();
    // The font name is the last field of the Text line, after the final '|'.
    EXPECT_EQ("GuiSmall", GuiLogLines("Text")[0].substr(GuiLogLines("Text")[0].rfind('|') + 1));
    // a later name is stored but the font in use stays
    t->SetFont("GuiDefault");
    // The getter returns the newly stored name, yet the next draw still uses the font it found
    // first.
    EXPECT_EQ("GuiDefault", this->Tcl("/res/gui/UserRootWindow/t.getfont"));
    this->Render();
    EXPECT_EQ("GuiSmall", GuiLogLines("Text")[0].substr(GuiLogLines("Text")[0].rfind('|') + 1));

    nGuiTextLabel* unknown = this->TextLabel("u");
    unknown->SetText("x");
    // An unknown name is stored without complaint. The fatal error only comes when the label is
    // drawn.
    unknown->SetFont("Nope");
    EXPECT_OSTREL_FATAL(this->Render(), "nGuiTextLabel u: Unknown font 'Nope'!");
}

TEST_F(GuiLabelTest, MeasuringLeavesTheCurrentFont)
{
    nGuiTextLabel* t = this->TextLabel("t");
    t->SetText("hello");
    nFont2* small =
        static_cast<nFont2*>(nResourceServer::Instance()->FindResource(nString("GuiSmall"), nResource::Font));
    // The graphics server's current font is set to GuiSmall so the check can show that measuring
    // does not replace it.
    this->gfx->SetFont(small);
    const vector2 extent = t->GetTextExtent();
    // Five characters measure 0.05 wide and 0.02 high, which is 0.01 per character.
    EXPECT_FLOAT_EQ(0.05f, extent.x);
    EXPECT_FLOAT_EQ(0.02f, extent.y);
    EXPECT_EQ(small, this->gfx->GetFont());
    float x = 0.0f;
    float y = 0.0f;
    // The script command gives the same extent as the method.
    ASSERT_EQ(2, sscanf(this->Tcl("/res/gui/UserRootWindow/t.gettextextent").c_str(), "%f %f", &x, &y));
    EXPECT_FLOAT_EQ(0.05f, x);
    EXPECT_FLOAT_EQ(0.02f, y);
}

TEST_F(GuiLabelTest, CharactersAbove127PassThrough)
{
    nGuiTextLabel* t = this->TextLabel("t");
    t->SetText("Schild \xfc\xe9\xff");
    this->Render();
    // Bytes above 127 reach the Text line unchanged. The default border insets only x, by 0.005
    // (0.2 becomes 0.205, 0.6 becomes 0.595).
    EXPECT_EQ(std::string("Text Schild \xfc\xe9\xff|1 1 1 1|0.205 0.4 0.595 0.5|36|GuiDefault"),
              GuiLogLines("Text")[0]);

    // The listener records the characters of the Char events it receives in its chars vector.
    nGuiTestListener* keys = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/UserRootWindow/keys",
                                                         rectangle());
    // the character is the low byte of the event's key value
    this->Link(nInputEvent::Char, nInputEvent::Keyboard, 0xe9);
    // The key value 0x1ff keeps only its low byte, 0xff.
    this->Link(nInputEvent::Char, nInputEvent::Keyboard, 0x1ff);
    // The frame delivers both linked events.
    this->Frame(20.0);
    EXPECT_EQ((std::vector<int>{0xe9, 0xff}), keys->chars);
}

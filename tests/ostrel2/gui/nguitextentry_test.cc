//------------------------------------------------------------------------------
//  Text entries and IP address entries: the buffer's limits in insert and
//  overstrike mode, the editing keys, activation and the end of editing,
//  the empty text, file-name mode, the commands and the drawn cursor.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "gui/nguiipaddressentry.h"
#include "gui/nguitextentry.h"
#include "input/nkey.h"

class GuiTextEntryTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        this->window = this->gui->NewWindow("nguiwindow", true);
        this->entry = this->NewEntry("nguitextentry", "entry");
        this->listener = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/listener",
                                                     rectangle(0.0f, 0.0f, 0.0f, 0.0f));
        this->listener->only = "entry";
        this->gui->RegisterEventListener(this->listener);
    }

    nGuiTextEntry* NewEntry(const char* className, const char* name)
    {
        nGuiTextEntry* e = this->New<nGuiTextEntry>(
            className, std::string(this->window->GetFullName().Get()) + "/" + name, rectangle(0.1f, 0.1f, 0.5f, 0.15f));
        e->SetCommand("set ::seen [gettext]");
        return e;
    }

    std::string Path() const { return this->entry->GetFullName().Get(); }

    void Type(const std::string& chars)
    {
        for (char c : chars)
        {
            this->Link(nInputEvent::Char, nInputEvent::Keyboard, uchar(c));
        }
    }

    void Key(int key) { this->Link(nInputEvent::KeyDown, nInputEvent::Keyboard, key); }

    /// the frame, then the GUI pass, as the application runs them
    void Step(double t)
    {
        this->Frame(t);
        this->Render();
    }

    std::string Seen() { return this->Tcl("expr {[info exists ::seen] ? $::seen : {(no action)}}"); }

    nGuiWindow* window = nullptr;
    nGuiTextEntry* entry = nullptr;
    nGuiTestListener* listener = nullptr;
};

TEST_F(GuiTextEntryTest, TheBufferHoldsOneCharacterLessThanItsSize)
{
    this->entry->SetActive(true);
    this->Type(std::string(47, 'a') + "b");
    this->Frame(11.0);
    EXPECT_EQ(std::string(47, 'a'), this->entry->GetText());
    EXPECT_EQ(47, this->entry->GetCursorPosition());

    // insert into a full buffer: the last character drops off
    this->Key(N_KEY_HOME);
    for (int i = 0; i < 10; i++)
    {
        this->Key(N_KEY_RIGHT);
    }
    this->Type("X");
    this->Frame(12.0);
    EXPECT_EQ(std::string(10, 'a') + "X" + std::string(36, 'a'), this->entry->GetText());
    EXPECT_EQ(11, this->entry->GetCursorPosition());

    // overstrike at the end of a full buffer changes nothing
    this->Key(N_KEY_INSERT);
    this->Key(N_KEY_END);
    this->Type("Y");
    this->Frame(13.0);
    EXPECT_EQ(std::string(10, 'a') + "X" + std::string(36, 'a'), this->entry->GetText());

    // control characters are refused, characters above 127 are text
    this->entry->SetText("");
    this->Type(std::string("\x01\x1f") + "\xe9" + "\xff");
    this->Frame(14.0);
    EXPECT_EQ("\xe9\xff", std::string(this->entry->GetText()));
}

TEST_F(GuiTextEntryTest, EditingKeysWhileActiveOnly)
{
    this->entry->SetText("abcd");
    EXPECT_EQ(0, this->entry->GetCursorPosition());
    EXPECT_FALSE(this->entry->OnKeyDown(N_KEY_END)) << "inactive";
    this->entry->SetActive(true);
    EXPECT_EQ(4, this->entry->GetCursorPosition()) << "the cursor starts at the right";
    const struct
    {
        int key;
        bool handled;
        const char* text;
        int cursor;
    } steps[] = {
        {N_KEY_BS, true, "abc", 3},     {N_KEY_LEFT, true, "abc", 2},   {N_KEY_DELETE, true, "ab", 2},
        {N_KEY_DELETE, true, "ab", 2},  {N_KEY_HOME, true, "ab", 0},    {N_KEY_BS, true, "ab", 0},
        {N_KEY_LEFT, true, "ab", 0},    {N_KEY_RIGHT, true, "ab", 1},   {N_KEY_END, true, "ab", 2},
        {N_KEY_RIGHT, true, "ab", 2},   {N_KEY_UP, false, "ab", 2},     {N_KEY_DOWN, false, "ab", 2},
        {N_KEY_INSERT, true, "ab", 2},  {N_KEY_A, false, "ab", 2},
    };
    for (const auto& s : steps)
    {
        EXPECT_EQ(s.handled, this->entry->OnKeyDown(s.key)) << s.key;
        EXPECT_STREQ(s.text, this->entry->GetText()) << s.key;
        EXPECT_EQ(s.cursor, this->entry->GetCursorPosition()) << s.key;
    }
    // insert toggled overstrike on
    this->entry->OnKeyDown(N_KEY_HOME);
    this->entry->OnChar('z');
    EXPECT_STREQ("zb", this->entry->GetText());
    // an entry posts no key or character events
    this->Key(N_KEY_END);
    this->Type("q");
    this->Frame(11.0);
    EXPECT_EQ("", this->listener->Heard());
}

TEST_F(GuiTextEntryTest, ReturnInTheFrameOfTheClickEndsNothingTheNextDoes)
{
    this->MoveMouse(0.2f, 0.12f);
    this->Press(0.2f, 0.12f);
    this->Key(N_KEY_RETURN);
    this->Step(11.0);
    EXPECT_TRUE(this->entry->GetActive());
    EXPECT_EQ("(no action)", this->Seen());

    this->Type("hi");
    this->Key(N_KEY_RETURN);
    this->Step(12.0);
    EXPECT_FALSE(this->entry->GetActive());
    EXPECT_EQ("hi", this->Seen());
    EXPECT_EQ("Action entry", this->listener->Heard()) << "no ButtonDown, KeyDown or Char";

    // escape ends editing the same way, and so does a press elsewhere
    for (const char* how : {"escape", "press"})
    {
        this->Tcl("unset -nocomplain ::seen");
        this->entry->SetActive(true);
        this->Step(13.0);
        if (0 == strcmp(how, "escape"))
        {
            this->Key(N_KEY_ESC);
        }
        else
        {
            this->MoveMouse(0.8f, 0.8f);
            this->Press(0.8f, 0.8f);
        }
        this->Step(14.0);
        EXPECT_FALSE(this->entry->GetActive()) << how;
        EXPECT_EQ("hi", this->Seen()) << how;
    }
}

TEST_F(GuiTextEntryTest, AnEmptyEntryTakesTheEmptyTextWhenEditingEnds)
{
    this->Tcl(this->Path() + ".setemptytext {(none)}");
    EXPECT_EQ("(none)", this->Tcl(this->Path() + ".getemptytext"));

    // stopped by setactive false: no empty text, no action
    this->entry->SetActive(true);
    this->Tcl(this->Path() + ".setactive false");
    EXPECT_STREQ("", this->entry->GetText());
    EXPECT_EQ("(no action)", this->Seen());

    // ended by hiding: the action sees the empty text
    this->entry->SetActive(true);
    this->entry->Hide();
    EXPECT_EQ("(none)", this->Seen());
    EXPECT_STREQ("(none)", this->entry->GetText());
    EXPECT_FALSE(this->entry->GetActive());
}

TEST_F(GuiTextEntryTest, FileNameModeRefusesWhatFileNamesCannotHold)
{
    this->entry->SetFileNameMode(true);
    this->entry->SetActive(true);
    this->Type(" a b.c/d:e*f?g\"h<i>j|k\\l");
    this->Frame(11.0);
    EXPECT_STREQ("a bcdefghijkl", this->entry->GetText());
}

TEST_F(GuiTextEntryTest, TheIpAddressEntryTakesDigitsAndPointsOnly)
{
    nGuiTextEntry* ip = this->NewEntry("nguiipaddressentry", "ip");
    ip->SetActive(true);
    this->entry->Hide();
    this->Type("192.168.a 0.1\t-x7");
    this->Frame(11.0);
    EXPECT_STREQ("192.168.0.17", ip->GetText());
    EXPECT_TRUE(ip->IsA("nguitextentry"));
}

TEST_F(GuiTextEntryTest, CommandsForLengthCursorAndBrush)
{
    const std::string e = this->Path();
    EXPECT_EQ("48", this->Tcl(e + ".getmaxlength"));
    this->entry->SetText("abcdef");
    this->Tcl(e + ".setmaxlength 8");
    EXPECT_EQ("8", this->Tcl(e + ".getmaxlength"));
    EXPECT_STREQ("", this->entry->GetText()) << "a new editor is empty";
    for (const char* bad : {"0", "-3", "100000"})
    {
        this->Tcl(e + ".setmaxlength " + bad);
        EXPECT_EQ("8", this->Tcl(e + ".getmaxlength")) << bad;
    }
    EXPECT_NE(std::string::npos, this->log->text.find("nGuiTextEntry::SetMaxLength(): 'entry' keeps 8 bytes, -3 is not "
                                                      "1 to 65536"));

    // the stored overstrike setting comes back with a new editor
    this->entry->SetActive(true);
    this->entry->OnKeyDown(N_KEY_INSERT);
    this->Tcl(e + ".setmaxlength 8");
    this->entry->SetText("ab");
    this->entry->OnKeyDown(N_KEY_HOME);
    this->entry->OnChar('z');
    EXPECT_STREQ("zab", this->entry->GetText()) << "insert mode again";
    this->Tcl(e + ".setoverstrike true");
    this->entry->OnChar('y');
    EXPECT_STREQ("zyb", this->entry->GetText());

    // the cursor starts where the setting says; a second activation keeps it
    this->entry->SetActive(false);
    this->entry->SetText("abcd");
    this->Tcl(e + ".setinitialcursorpos left");
    this->Tcl(e + ".setactive true");
    EXPECT_EQ(0, this->entry->GetCursorPosition());
    this->entry->SetActive(false);
    this->Tcl(e + ".setinitialcursorpos right");
    this->Tcl(e + ".setactive true");
    EXPECT_EQ("true", this->Tcl(e + ".getactive"));
    EXPECT_EQ(4, this->entry->GetCursorPosition());
    this->entry->OnKeyDown(N_KEY_HOME);
    this->Tcl(e + ".setactive true");
    EXPECT_EQ(0, this->entry->GetCursorPosition());
    EXPECT_OSTREL_FATAL(this->Tcl(e + ".setinitialcursorpos Right"),
                        "nguitextentry.setinitialcursorpos: Invalid string 'Right'");

    EXPECT_EQ(":null:", this->Tcl(e + ".getcursorbrush"));
    this->Tcl(e + ".setcursorbrush red");
    EXPECT_EQ("red", this->Tcl(e + ".getcursorbrush"));
}

TEST_F(GuiTextEntryTest, BackgroundCursorAndTextAsDrawn)
{
    this->entry->SetDefaultBrush("white");
    this->entry->SetHighlightBrush("highlight");
    this->entry->SetPressedBrush("pressed");
    this->entry->SetCursorBrush("red");
    this->entry->SetAlignment(nGuiTextLabel::Left);
    this->entry->SetText("ab cd");
    this->Render();
    // inactive: the default brush, the text (drawn after it), no cursor
    ASSERT_EQ(2u, this->Draws().size());
    EXPECT_EQ(6u * 8u, this->Draws()[0].size());
    EXPECT_EQ((std::vector<std::string>{"Text ab cd|1 1 1 1|0.105 0.1 0.495 0.15|40|GuiDefault"}),
              GuiLogLines("Text"));

    // active, cursor after "ab ": the text's extent plus a blank's width
    this->entry->SetActive(true);
    this->entry->OnKeyDown(N_KEY_HOME);
    for (int i = 0; i < 3; i++)
    {
        this->entry->OnKeyDown(N_KEY_RIGHT);
    }
    this->Render();
    // the pressed background, then the cursor in the red brush, the text
    ASSERT_EQ(3u, this->Draws().size());
    EXPECT_EQ((std::vector<std::string>{"MatDiffuse 1 1 1 1", "MatDiffuse 1 0 0 1"}), GuiLogLines("MatDiffuse"));
    // 0.01 per character, 0.02 high, centred in the text rectangle
    EXPECT_TRUE(RectNear(rectangle(0.105f + 0.03f + 0.005f, 0.115f, 0.105f + 0.035f + 0.01f, 0.135f),
                         DrawnRect(this->Draws()[1], 0)));

    // masked, right-aligned: the stars, the cursor left of the text after it
    this->entry->SetMasked(true);
    this->entry->SetAlignment(nGuiTextLabel::Right);
    this->Render();
    EXPECT_EQ((std::vector<std::string>{"Text *****|1 1 1 1|0.105 0.1 0.495 0.15|48|GuiDefault"}),
              GuiLogLines("Text"));
    EXPECT_TRUE(RectNear(rectangle(0.495f - 0.02f, 0.115f, 0.495f - 0.01f, 0.135f), DrawnRect(this->Draws()[1], 0)));

    // right-aligned and not masked, the blank before the cursor moves the
    // text left by a blank's width
    this->entry->SetMasked(false);
    this->Render();
    EXPECT_EQ((std::vector<std::string>{"Text ab cd|1 1 1 1|0.1 0.1 0.49 0.15|48|GuiDefault"}), GuiLogLines("Text"));

    // a hidden entry draws nothing
    this->entry->Hide();
    this->Render();
    EXPECT_TRUE(this->Draws().empty());
}

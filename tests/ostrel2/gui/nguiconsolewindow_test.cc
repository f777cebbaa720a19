//------------------------------------------------------------------------------
//  The shell: its command entry's view of the log and the command line,
//  tab completion over the object tree, the entry's own working object,
//  the history, the editing keys and lines that do not fit.
//------------------------------------------------------------------------------
#include "toolwindowtest.h"

#include "gui/nguicmdentry.h"
#include "gui/nguiconsolewindow.h"
#include "gui/nguiformlayout.h"
#include "script/nscriptserver.h"

#include <string>

// The fixture opens a fresh shell window through the tool window base and keeps its command entry.
// It then runs one frame 0.1 later, so every test starts with the entry in place and focused.
class GuiConsoleWindowTest : public GuiToolWindowTest
{
protected:
    void SetUp() override
    {
        GuiToolWindowTest::SetUp();
        this->shell = this->Open<nGuiConsoleWindow>("nguiconsolewindow");
        this->entry = this->shell->GetCmdEntry();
        // Every test dereferences the entry, so a shell without one stops the run here rather than
        // crashing later.
        ASSERT_NE(nullptr, this->entry);
        this->Frame(this->t += 0.1);
    }
    /// the view's last line: the command line while focused
    std::string LastLine() const
    {
        // With no lines, n - 1 would be -1, so an empty string is returned instead of reading
        // index -1.
        const int n = this->entry->GetNumLines();
        return n > 0 ? this->entry->GetLineAt(n - 1) : std::string();
    }
    // The script server is found by its path in the kernel's tree; the cast relies on the object
    // at that path being an nScriptServer.
    nScriptServer* Script() const { return static_cast<nScriptServer*>(this->ks->Lookup("/sys/servers/script")); }

    nGuiConsoleWindow* shell = nullptr;
    nGuiCmdEntry* entry = nullptr;
};

TEST_F(GuiConsoleWindowTest, TheShellIsOneCommandEntryFillingTheWindow)
{
    EXPECT_STREQ("Shell", this->shell->GetTitle());
    EXPECT_EQ("CmdEntry", Children(this->shell));
    nGuiFormLayout* layout = this->shell->GetFormLayout();
    const rectangle r = this->entry->GetRect();
    // The entry spans the form layout's full width and its height minus 0.005, starting at the
    // layout's origin.
    EXPECT_TRUE(RectNear(rectangle(0.0f, 0.0f, layout->GetRect().Width(), layout->GetRect().Height() - 0.005f), r));
    EXPECT_TRUE(this->entry->HasFocus());

    // the entry and its history live for one showing
    this->Type("set a 1");
    // Return runs the line and files it in the history, so the count becomes 1.
    this->Key(N_KEY_RETURN);
    EXPECT_EQ(1, this->entry->GetNumHistory());
    // Hide drops the entry and the layout, and Show builds new ones, so the history lasts only one
    // showing and the new entry starts at 0.
    this->shell->Hide();
    EXPECT_EQ(nullptr, this->shell->GetCmdEntry());
    EXPECT_EQ(nullptr, this->shell->GetFormLayout());
    this->shell->Show();
    this->UserRoot()->BringToFront(this->shell);
    ASSERT_NE(nullptr, this->shell->GetCmdEntry());
    EXPECT_EQ(0, this->shell->GetCmdEntry()->GetNumHistory());
}

TEST_F(GuiConsoleWindowTest, TheViewShowsTheNewestLogLinesAboveTheCommandLine)
{
    for (int i = 0; i < 60; i++)
    {
        n_log_print("log line %d\n", i);
    }
    // Left puts the cursor before "x", and the view marks it with "|" after the root prompt "/> ".
    this->Type("puts x");
    this->Key(N_KEY_LEFT);
    const int visible = this->entry->GetNumVisibleLines();
    ASSERT_GT(visible, 2);
    ASSERT_EQ(visible, this->entry->GetNumLines());
    // the newest log lines fill all but the last line, oldest first
    EXPECT_EQ("log line 59", std::string(this->entry->GetLineAt(visible - 2)));
    EXPECT_EQ("log line " + std::to_string(59 - (visible - 2)), std::string(this->entry->GetLineAt(0)));
    EXPECT_EQ("/> puts |x", this->LastLine());

    // without the focus only the log shows
    this->entry->OnLoseFocus();
    // Rebuild refreshes the lines right after the focus change, so the counts below see the
    // unfocused layout.
    this->entry->Rebuild();
    EXPECT_EQ(visible - 1, this->entry->GetNumLines());
    EXPECT_EQ("log line 59", this->LastLine());

    // a view with room for one line has none for the log
    this->entry->OnObtainFocus();
    // A height of 1.5 line heights holds one whole line, and the command line takes it.
    this->entry->SetRect(rectangle(0.0f, 0.0f, 0.3f, 1.5f * this->entry->GetLineHeight()));
    this->entry->Rebuild();
    ASSERT_EQ(1, this->entry->GetNumLines());
    EXPECT_EQ("/> puts |x", this->LastLine());
}

TEST_F(GuiConsoleWindowTest, TabCyclesTheMatchingChildrenInChildOrderAndWraps)
{
    // Three "sc" children are added, but the expected order comes from walking the tree's child
    // list, which also picks up any other server whose name starts with "sc".
    this->ks->New("nroot", "/sys/servers/scratch");
    this->ks->New("nroot", "/sys/servers/xsc");
    this->ks->New("nroot", "/sys/servers/scope");
    std::vector<std::string> matches;
    for (nRoot* c = this->ks->Lookup("/sys/servers")->GetHead(); c; c = c->GetSucc())
    {
        if (0 == strncmp(c->GetName(), "sc", 2))
        {
            matches.emplace_back(c->GetName());
        }
    }
    ASSERT_GE(matches.size(), 3u);

    this->Type("sel /sys/servers/sc");
    // The loop runs matches.size() + 1 times, so the last Tab wraps from the last match back to
    // matches[0].
    for (size_t i = 0; i <= matches.size(); i++)
    {
        this->Key(N_KEY_TAB);
        EXPECT_EQ("sel /sys/servers/" + matches[i % matches.size()], std::string(this->entry->GetLine())) << i;
    }
    // a typed character starts a new completion from what is there
    this->Key(N_KEY_BS);
    this->Type("Q");
    this->Key(N_KEY_TAB);
    EXPECT_EQ("sel /sys/servers/" + matches[0].substr(0, matches[0].size() - 1) + "Q",
              std::string(this->entry->GetLine()))
        << "no name matches: the word stays";
}

TEST_F(GuiConsoleWindowTest, SelMovesTheEntrysWorkingObjectNotTheProgramsOne)
{
    nRoot* programCwd = this->ks->GetCwd();
    this->Type("sel /sys");
    this->Key(N_KEY_RETURN);
    // sel changes only the entry's working object; the kernel's cwd stays where it was.
    EXPECT_EQ(programCwd, this->ks->GetCwd());
    EXPECT_EQ(this->ks->Lookup("/sys"), this->entry->GetCwd());
    EXPECT_EQ("/sys> |", this->LastLine());

    // completion without a folder offers the children of /sys; ".." climbs
    this->Key(N_KEY_TAB);
    EXPECT_EQ(std::string(this->ks->Lookup("/sys")->GetHead()->GetName()), this->entry->GetLine());
    // Home followed by twenty Deletes empties the line from its start.
    this->Key(N_KEY_HOME);
    for (int i = 0; i < 20; i++)
    {
        this->Key(N_KEY_DELETE);
    }
    // ".." is resolved from the entry's /sys, so "../s" completes among the root's children to
    // "../sys".
    this->Type("../s");
    this->Key(N_KEY_TAB);
    EXPECT_EQ("../sys", std::string(this->entry->GetLine()));

    // the line ran with the entry's working object, and printed its prompt
    this->log->text.clear();
    this->Key(N_KEY_END);
    this->Key(N_KEY_HOME);
    for (int i = 0; i < 20; i++)
    {
        this->Key(N_KEY_DELETE);
    }
    this->Type("set x [psel]");
    this->Key(N_KEY_RETURN);
    // The echo carries the "/sys> " prompt, and psel returns "/sys". So the line ran with the
    // entry's working object as the current one, and the kernel's cwd is back to programCwd
    // afterwards.
    EXPECT_NE(std::string::npos, this->log->text.find("/sys> set x [psel]\n/sys\n")) << this->log->text;
    EXPECT_EQ(programCwd, this->ks->GetCwd());

    // a working object that dies leaves the entry at the root
    this->ks->New("nroot", "/scratch");
    this->Type("sel /scratch");
    this->Key(N_KEY_RETURN);
    EXPECT_EQ("/scratch> |", this->LastLine());
    this->Type("delete /scratch");
    this->Key(N_KEY_RETURN);
    EXPECT_EQ("/> |", this->LastLine());
    EXPECT_EQ(programCwd, this->ks->GetCwd());
}

TEST_F(GuiConsoleWindowTest, AScriptErrorIsPrintedAndTheShellGoesOn)
{
    // Fail-on-error starts on, and it is expected to be on again after the failing line.
    ASSERT_TRUE(this->Script()->GetFailOnError());
    this->Type("nosuchcommand 1 2");
    this->Key(N_KEY_RETURN);
    // The line is echoed behind its prompt before the error text, and the line is emptied
    // afterwards.
    EXPECT_NE(std::string::npos, this->log->text.find("/> nosuchcommand 1 2\n"));
    EXPECT_NE(std::string::npos, this->log->text.find("*** Tcl error"));
    EXPECT_TRUE(this->Script()->GetFailOnError()) << "restored after the line";
    EXPECT_STREQ("", this->entry->GetLine());

    // an empty line runs too, and stays out of the history
    this->log->text.clear();
    // An empty Return still echoes the bare prompt, but the history keeps its one entry, which is
    // the failed line from above.
    this->Key(N_KEY_RETURN);
    EXPECT_EQ("/> \n", this->log->text);
    EXPECT_EQ(1, this->entry->GetNumHistory());
    // a typed "%d" is text, not a format
    this->Type("set p %d%s");
    this->Key(N_KEY_RETURN);
    // "%d%s" comes back literally, both in the echo and in set's result.
    EXPECT_NE(std::string::npos, this->log->text.find("/> set p %d%s\n%d%s\n"));
}

TEST_F(GuiConsoleWindowTest, UpAndDownWalkTheHistoryWithoutEmptyingTheLine)
{
    // Up with an empty history leaves the line empty.
    this->Key(N_KEY_UP);
    EXPECT_STREQ("", this->entry->GetLine()) << "no history yet";
    for (const char* line : {"set a 1", "set b 2", "set a 1"})
    {
        this->Type(line);
        this->Key(N_KEY_RETURN);
    }
    ASSERT_EQ(3, this->entry->GetNumHistory()) << "duplicates kept";

    // With the history [a1, b2, a1], Down at the newest end stays on "set a 1" instead of emptying
    // the line. Up at the oldest end also stays on "set a 1". Each line is 7 characters, so the
    // cursor ends at 7 and overstrike stays off.
    const struct
    {
        int key;
        const char* line;
    } steps[] = {
        {N_KEY_DOWN, "set a 1"}, {N_KEY_UP, "set b 2"},   {N_KEY_UP, "set a 1"},   {N_KEY_UP, "set a 1"},
        {N_KEY_DOWN, "set b 2"}, {N_KEY_DOWN, "set a 1"}, {N_KEY_DOWN, "set a 1"},
    };
    for (const auto& s : steps)
    {
        this->Key(s.key);
        EXPECT_STREQ(s.line, this->entry->GetLine()) << s.key;
        EXPECT_EQ(7, this->entry->GetCursorPos());
        EXPECT_FALSE(this->entry->IsOverstrike());
    }
}

TEST_F(GuiConsoleWindowTest, EditingKeys)
{
    this->Type("ab cd ef");
    // Starting from "ab cd ef": Home gives 0 and Ctrl+Right jumps to the next word at 3. Right
    // gives 4, Delete removes "d" at 4, and Backspace removes "c" before it, leaving the cursor at
    // 3. End gives 6 on "ab  ef", and Ctrl+Left goes back to "ef" at 4.
    const struct
    {
        int key;
        bool ctrl;
        const char* line;
        int cursor;
    } steps[] = {
        {N_KEY_HOME, false, "ab cd ef", 0},   {N_KEY_RIGHT, true, "ab cd ef", 3},
        {N_KEY_RIGHT, false, "ab cd ef", 4},  {N_KEY_DELETE, false, "ab c ef", 4},
        {N_KEY_BS, false, "ab  ef", 3},       {N_KEY_END, false, "ab  ef", 6},
        {N_KEY_LEFT, true, "ab  ef", 4},      {N_KEY_LEFT, false, "ab  ef", 3},
        {N_KEY_RIGHT, false, "ab  ef", 4},
    };
    for (const auto& s : steps)
    {
        // Ctrl is held by a key-down before the key and a key-up after it, all within the same
        // frame.
        if (s.ctrl)
        {
            this->Link(nInputEvent::KeyDown, nInputEvent::Keyboard, N_KEY_CTRL);
        }
        this->Link(nInputEvent::KeyDown, nInputEvent::Keyboard, s.key);
        if (s.ctrl)
        {
            this->Link(nInputEvent::KeyUp, nInputEvent::Keyboard, N_KEY_CTRL);
        }
        this->Frame(this->t += 0.1);
        EXPECT_STREQ(s.line, this->entry->GetLine()) << s.key;
        EXPECT_EQ(s.cursor, this->entry->GetCursorPos()) << s.key;
    }
    // Insert switches to overstrike
    this->Key(N_KEY_INSERT);
    EXPECT_TRUE(this->entry->IsOverstrike());
    this->Type("XYZ");
    EXPECT_STREQ("ab  XYZ", this->entry->GetLine());
    // control characters are not text
    this->Type("\t\r");
    EXPECT_STREQ("ab  XYZ", this->entry->GetLine());
}

TEST_F(GuiConsoleWindowTest, ALineLongerThanTheBufferIsRefusedWithAMessage)
{
    // LineBufferSize - 2 "a"s and one "b" make LineBufferSize - 1 characters, the most the line
    // takes.
    const std::string full(nGuiCmdEntry::LineBufferSize - 2, 'a');
    for (char c : full)
    {
        this->entry->OnChar(uchar(c));
    }
    this->entry->OnChar('b');
    ASSERT_EQ(full + "b", std::string(this->entry->GetLine()));
    this->log->text.clear();
    this->Key(N_KEY_HOME);
    this->Type("c");
    EXPECT_EQ(full + "b", std::string(this->entry->GetLine())) << "the last character is not pushed out";
    // The inserted "c" is refused with a logged message rather than shifting the last character
    // off the end.
    EXPECT_NE(std::string::npos, this->log->text.find("nGuiCmdEntry: the command line holds at most 1023 characters"));

    // overstrike replaces, so it still types
    this->Key(N_KEY_INSERT);
    this->Type("c");
    EXPECT_EQ("c" + full.substr(1) + "b", std::string(this->entry->GetLine()));

    // a completion that would not fit is refused too
    this->Key(N_KEY_END);
    this->Key(N_KEY_BS);
    this->Key(N_KEY_BS);
    this->Key(N_KEY_BS);
    this->Type(" /s");
    this->log->text.clear();
    this->Key(N_KEY_TAB);
    EXPECT_EQ("c" + full.substr(1, full.size() - 3) + " /s", std::string(this->entry->GetLine()));
    EXPECT_NE(std::string::npos, this->log->text.find("holds at most 1023 characters"));
}

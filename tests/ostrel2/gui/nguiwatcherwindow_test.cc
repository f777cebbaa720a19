//------------------------------------------------------------------------------
//  The watcher: its layout, the variables under /sys/var that match the
//  typed pattern in list order with one line format per type, and the
//  "no matches" line.
//------------------------------------------------------------------------------
#include "toolwindowtest.h"

#include "gui/nguitextentry.h"
#include "gui/nguitextlabel.h"
#include "gui/nguiwatcherwindow.h"
#include "kernel/nenv.h"

class GuiWatcherWindowTest : public GuiToolWindowTest
{
protected:
    // Makes an nenv named /sys/var/<name>; for example, Var("profB") makes /sys/var/profB, whose
    // type stays unset until a Set call.
    nEnv* Var(const char* name) { return static_cast<nEnv*>(this->ks->New("nenv", (std::string("/sys/var/") + name).c_str())); }
    // Types the pattern into the entry and runs one frame so the watcher rebuilds its list, then
    // returns the text view's lines.
    std::vector<std::string> Shown(nGuiWatcherWindow* w, const char* pattern)
    {
        w->GetTextEntry()->SetText(pattern);
        this->Frame(this->t += 0.1);
        return Lines(w->GetTextView());
    }
};

TEST_F(GuiWatcherWindowTest, ThePatternRowAboveTheList)
{
    nGuiWatcherWindow* w = this->Open<nGuiWatcherWindow>("nguiwatcherwindow");
    EXPECT_STREQ("Debug Watcher", w->GetTitle());
    EXPECT_EQ("TextLabel TextEntry TextView", Children(w));
    nGuiTextLabel* label = this->Part<nGuiTextLabel>(w, "TextLabel");
    nGuiTextEntry* entry = w->GetTextEntry();
    EXPECT_STREQ("Pattern:", label->GetText());
    EXPECT_STREQ("*", entry->GetText());
    EXPECT_STREQ("GuiSmall", entry->GetFont());
    EXPECT_STREQ("textcursor", entry->GetCursorBrush());
    // the text is 0.02 high in the fixture's fonts
    const float h = 1.25f * 0.02f;
    const float width = w->GetFormLayout()->GetRect().Width();
    // The label takes the first quarter of the layout's width; the entry starts 0.005 past it and
    // ends at three quarters of the width.
    EXPECT_TRUE(RectNear(rectangle(0.005f, 0.005f, 0.25f * width, 0.005f + h), label->GetRect()));
    EXPECT_TRUE(RectNear(rectangle(0.25f * width + 0.005f, 0.005f, 0.75f * width, 0.005f + h), entry->GetRect()));
    const rectangle view = w->GetTextView()->GetRect();
    // The list starts below the row with another 0.005 gap: 0.005 + 0.025 + 0.005 = 0.035, and
    // spans the full width.
    EXPECT_NEAR(0.005f + h + 0.005f, view.v0.y, 1e-6f);
    EXPECT_NEAR(0.0f, view.v0.x, 1e-6f);
    EXPECT_NEAR(width, view.v1.x, 1e-6f);

    // a new show starts again with "*"
    entry->SetText("prof*");
    // Hiding drops the entry, so GetTextEntry returns null; Show builds a new one and the typed
    // "prof*" is gone.
    w->Hide();
    EXPECT_EQ(nullptr, w->GetTextEntry());
    w->Show();
    EXPECT_STREQ("*", w->GetTextEntry()->GetText());
}

TEST_F(GuiWatcherWindowTest, ListsTheMatchingVariablesInListOrderEveryFrame)
{
    // statsA and aprof do not match "prof*", and profNotAVariable is an nroot, not an nenv, so
    // none of the three is listed.
    this->Var("profB")->SetI(42);
    this->Var("statsA")->SetF(1.5f);
    this->Var("profA")->SetF(0.25f);
    this->Var("profFlag")->SetB(false);
    this->Var("profName")->SetS("shell");
    this->Var("profV")->SetF4(nFloat4{1.0f, 2.0f, 3.0f, 4.0f});
    this->Var("profObj")->SetO(this->ks->Lookup("/sys"));
    this->Var("profVoid");
    this->ks->New("nroot", "/sys/var/profNotAVariable");
    this->Var("aprof")->SetI(1);

    nGuiWatcherWindow* w = this->Open<nGuiWatcherWindow>("nguiwatcherwindow");
    // int, float, bool and string values use "name:\tvalue"; float4, object and unset values use
    // "name: ..." ending in a newline. The order is the creation order.
    const std::vector<std::string> expected = {
        "profB:\t42",
        "profA:\t0.250000",
        "profFlag:\tfalse",
        "profName:\tshell",
        "profV: 1.000000 2.000000 3.000000 4.000000\n",
        "profObj: <unknown data type>\n",
        "profVoid: <unknown data type>\n",
    };
    EXPECT_EQ(expected, this->Shown(w, "prof*"));

    // the values follow from frame to frame
    static_cast<nEnv*>(this->ks->Lookup("/sys/var/profFlag"))->SetB(true);
    this->Frame(this->t += 0.1);
    // Index 2 is profFlag, which was changed after the first list and is read again at this frame.
    EXPECT_EQ("profFlag:\ttrue", Lines(w->GetTextView())[2]);

    const std::vector<std::string> sets = {"profB:\t42", "profA:\t0.250000"};
    // profB comes first because it was created before profA.
    EXPECT_EQ(sets, this->Shown(w, "prof[A-C]")) << "list order, not sorted";
    const std::vector<std::string> none = {"no matches"};
    EXPECT_EQ(none, this->Shown(w, "PROF*")) << "case-sensitive";
    EXPECT_EQ(none, this->Shown(w, "")) << "an empty pattern";
}

TEST_F(GuiWatcherWindowTest, AVeryLongLineIsCut)
{
    // "profLong:\t" is 10 characters, so the 511-character line holds 501 of the 2000 x's.
    this->Var("profLong")->SetS(std::string(2000, 'x').c_str());
    nGuiWatcherWindow* w = this->Open<nGuiWatcherWindow>("nguiwatcherwindow");
    const std::vector<std::string> lines = this->Shown(w, "profLong");
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(511u, lines[0].size());
    EXPECT_EQ("profLong:\txxx", lines[0].substr(0, 13));
}

TEST_F(GuiWatcherWindowTest, NoVariablesShowsNoMatches)
{
    // Releasing /sys/var removes every variable; the watcher still shows "no matches" without the
    // directory.
    if (nRoot* vars = this->ks->Lookup("/sys/var"))
    {
        vars->Release();
    }
    nGuiWatcherWindow* w = this->Open<nGuiWatcherWindow>("nguiwatcherwindow");
    const std::vector<std::string> none = {"no matches"};
    EXPECT_EQ(none, this->Shown(w, "*"));
}

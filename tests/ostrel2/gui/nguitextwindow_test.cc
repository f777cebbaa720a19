//------------------------------------------------------------------------------
//  The text window: a file's lines with a Close button, and the lines it
//  shows without a name or a readable file.
//------------------------------------------------------------------------------
#include "toolwindowtest.h"

#include "gui/nguitextbutton.h"
#include "gui/nguitextwindow.h"

// The fixture opens a text window on a file name, shows it, and brings it to the front of the user
// root before any checks.
class GuiTextWindowTest : public GuiToolWindowTest
{
protected:
    nGuiTextWindow* OpenFile(const std::string& name)
    {
        nGuiTextWindow* w = static_cast<nGuiTextWindow*>(this->gui->NewWindow("nguitextwindow", false));
        w->SetFilename(name.c_str());
        w->Show();
        this->UserRoot()->BringToFront(w);
        return w;
    }
};

TEST_F(GuiTextWindowTest, ShowsTheFilesLinesAboveACloseButton)
{
    const std::string dir = testenv::MakeTempDir("textwindow");
    const std::string longLine(1500, 'y');
    // The file holds an empty line, printf-like text, a 1500-character line and a last line
    // without a newline.
    ASSERT_TRUE(testenv::WriteFile(dir + "/notes.txt", "first line\n\n%s %d\n" + longLine + "\nlast"));
    nGuiTextWindow* w = this->OpenFile(dir + "/notes.txt");
    EXPECT_STREQ("NoTitle", w->GetTitle());
    EXPECT_TRUE(RectNear(rectangle(0.15f, 0.15f, 0.85f, 0.85f), w->GetRect()));
    EXPECT_EQ("CloseButton TextView", Children(w));
    // The long line is cut after 1023 characters and the rest continues as its own line. "%s %d"
    // is kept as written.
    const std::vector<std::string> expected = {"first line", "", "%s %d", longLine.substr(0, 1023), longLine.substr(1023),
                                               "last"};
    EXPECT_EQ(expected, Lines(w->GetTextView()));

    nGuiTextButton* close = this->Part<nGuiTextButton>(w, "CloseButton");
    EXPECT_STREQ("Close", close->GetText());
    const vector2 size = this->gui->ComputeScreenSpaceBrushSize("button_n");
    const rectangle layout = w->GetFormLayout()->GetRect();
    // The Close button sits in the layout's bottom-right corner, 0.005 in from each edge, at the
    // button_n brush's size.
    EXPECT_TRUE(RectNear(rectangle(layout.Width() - 0.005f - size.x, layout.Height() - 0.005f - size.y,
                                   layout.Width() - 0.005f, layout.Height() - 0.005f),
                         close->GetRect()));
    // The text view ends 0.005 above the Close button.
    EXPECT_NEAR(close->GetRect().v0.y - 0.005f, w->GetTextView()->GetRect().v1.y, 1e-6f);

    this->Frame(this->t += 1.0);
    // The click only requests closing, which IsCloseRequested then reports.
    this->ClickOn(close, this->t += 1.0);
    EXPECT_TRUE(w->IsCloseRequested());
}

TEST_F(GuiTextWindowTest, NoNameOrNoFileIsALine)
{
    // Without a name, or with a file that cannot be opened, the view holds a single message line.
    const std::vector<std::string> noName = {"No filename!"};
    EXPECT_EQ(noName, Lines(this->OpenFile("")->GetTextView()));
    const std::vector<std::string> noFile = {"Could not open text file 'home:no/such.txt'!"};
    EXPECT_EQ(noFile, Lines(this->OpenFile("home:no/such.txt")->GetTextView()));
}

//------------------------------------------------------------------------------
//  File dialogs: the children of the load and the save dialog, choosing a
//  name with and without extension, the overwrite and the delete question,
//  double clicks, and names that would leave the folder.
//------------------------------------------------------------------------------
#include "dialogtest.h"

#include "gui/nguidirlister.h"
#include "gui/nguifiledialog.h"
#include "gui/nguimessagebox.h"
#include "gui/nguitextentry.h"

#include <unistd.h>

// Each test gets a fresh temporary folder and a listener that records the events posted. The clock
// t starts at 20 and only moves forward.
class GuiFileDialogTest : public GuiDialogTest
{
protected:
    void SetUp() override
    {
        GuiDialogTest::SetUp();
        this->folder = testenv::MakeTempDir("filedialog");
        // The folder gets three plain files at the top, one file inside a subfolder and two
        // version control folders. The dialog is expected to list only the three plain files:
        // level.xml, old.xml and readme.txt.
        for (const char* f : {"level.xml", "old.xml", "readme.txt", "sub/inner.xml", "CVS/Entries", ".git/HEAD"})
        {
            ASSERT_TRUE(testenv::WriteFile(this->folder + "/" + f, "x"));
        }
        this->listener = this->Listen();
    }
    /// a dialog over the folder, shown at (0.1, 0.1) - (0.7, 0.7); the
    /// first window a test makes is "window0"
    nGuiFileDialog* Open(bool save, const char* extension = "")
    {
        // All settings are made before Show, which builds the children, since Hide releases them
        // and Show makes them anew. The title is set empty, and the tests see it replaced by the
        // mode's title. BringToFront makes the dialog the topmost window, so Question finds a
        // message box only when one opens over it.
        nGuiFileDialog* d = static_cast<nGuiFileDialog*>(this->gui->NewWindow("nguifiledialog", false));
        d->SetDirectory(this->folder.c_str());
        d->SetSaveMode(save);
        d->SetExtension(extension);
        d->SetTitle("");
        d->SetRect(rectangle(0.1f, 0.1f, 0.7f, 0.7f));
        d->Show();
        this->UserRoot()->BringToFront(d);
        return d;
    }
    // Looks up a named child of the dialog's form layout, where the dialog's buttons, lister and
    // entry live.
    template <class T = nGuiWidget> T* Part(nGuiFileDialog* d, const char* name)
    {
        return this->Child<T>(d->GetFormLayout(), name);
    }
    /// a left click into the middle of a widget
    void ClickOn(nGuiWidget* w)
    {
        // The click lands at the centre of the widget's screen rectangle, at the current time t.
        const rectangle r = w->GetScreenSpaceRect();
        this->Click((r.v0.x + r.v1.x) * 0.5f, (r.v0.y + r.v1.y) * 0.5f, this->t);
    }
    /// a click on a line of the dialog's lister
    void ClickLine(nGuiFileDialog* d, int line, double gap = 1.0)
    {
        // Aims at the vertical centre of the line, the lister top plus (line + 0.5) line heights,
        // 0.02 in from the left edge. From t = 20 the press comes at 20, the release at 21, and
        // the frame then advances to 21.01. A second call with gap 0.1 releases at 21.11, and that
        // counts as a double click where the default 1.0 does not.
        nGuiDirLister* lister = this->Part<nGuiDirLister>(d, "DirLister");
        const rectangle r = lister->GetScreenSpaceRect();
        const float y = r.v0.y + (float(line) + 0.5f) * lister->GetLineHeight();
        this->MoveMouse(r.v0.x + 0.02f, y);
        this->Press(r.v0.x + 0.02f, y);
        this->Frame(this->t += gap);
        this->Release(r.v0.x + 0.02f, y);
        this->Frame(this->t += 0.01);
    }
    /// the open question: the topmost window when it is a message box
    nGuiMessageBox* Question()
    {
        // A null result means no question is on top: either none was asked, or the topmost window
        // is something else.
        nGuiWindow* top = this->UserRoot()->GetTopMostWindow();
        return (top && top->IsA("nguimessagebox")) ? static_cast<nGuiMessageBox*>(top) : nullptr;
    }
    void Answer(nGuiMessageBox* box, const char* button)
    {
        this->ClickOn(this->Child(box->GetFormLayout(), button));
    }
    /// the dialog events of the dialog (the questions post their own)
    std::string Events() const
    {
        std::string ok;
        std::string cancel;
        for (const std::string& h : this->listener->heard)
        {
            if (h.size() < 7 || h.compare(h.size() - 7, 7, "window0") != 0)
            {
                continue;
            }
            std::string& into = (0 == h.compare(0, 9, "DialogOk ")) ? ok : cancel;
            if ((0 == h.compare(0, 9, "DialogOk ")) || (0 == h.compare(0, 13, "DialogCancel ")))
            {
                into += (into.empty() ? "" : " | ") + h;
            }
        }
        return ok + "/" + cancel;
    }

    std::string folder;
    nGuiTestListener* listener = nullptr;
    double t = 20.0;
};

TEST_F(GuiFileDialogTest, ALoadDialogHasNoEntryAndNoDelete)
{
    char before[4096];
    // Opening and listing must change neither the process working directory nor the kernel
    // server's current object, so both are recorded first.
    ASSERT_NE(nullptr, getcwd(before, sizeof(before)));
    nRoot* cwd = this->ks->GetCwd();
    nGuiFileDialog* d = this->Open(false);
    EXPECT_STREQ("Load File", d->GetTitle());
    std::string children;
    // The load dialog's form has exactly these three children in this order, with no text entry
    // and no delete button.
    for (nRoot* c = d->GetFormLayout()->GetHead(); c; c = c->GetSucc())
    {
        children += (children.empty() ? "" : " ") + std::string(c->GetName());
    }
    EXPECT_EQ("CancelButton OkButton DirLister", children);

    // files only, and no version control
    nGuiDirLister* lister = this->Part<nGuiDirLister>(d, "DirLister");
    ASSERT_EQ(3, lister->GetNumLines());
    EXPECT_STREQ("level.xml", lister->GetLineAt(0));
    EXPECT_STREQ("readme.txt", lister->GetLineAt(2));
    // At first nothing is selected, though selecting is enabled.
    EXPECT_EQ(-1, lister->GetSelectionIndex());
    EXPECT_TRUE(lister->GetSelectionEnabled());
    // The lister spans from 0.005 below the form top down to 0.005 above the Ok button.
    EXPECT_NEAR(this->Part(d, "OkButton")->GetRect().v0.y - 0.005f, lister->GetRect().v1.y, 1e-6f)
        << "the lister reaches down to 0.005 above Ok";
    EXPECT_NEAR(0.005f, lister->GetRect().v0.y, 1e-6f);

    char after[4096];
    ASSERT_NE(nullptr, getcwd(after, sizeof(after)));
    EXPECT_STREQ(before, after);
    EXPECT_EQ(cwd, this->ks->GetCwd());
}

TEST_F(GuiFileDialogTest, SavingATypedNameAddsTheExtension)
{
    // Save mode with the extension xml: the title changes, and a text entry in file name mode and
    // a delete button are added.
    nGuiFileDialog* d = this->Open(true, "xml");
    EXPECT_STREQ("Save File", d->GetTitle());
    nGuiTextEntry* entry = this->Part<nGuiTextEntry>(d, "TextEntry");
    ASSERT_NE(nullptr, entry);
    ASSERT_NE(nullptr, this->Part(d, "deletebutton"));
    EXPECT_TRUE(entry->GetFileNameMode());
    // the entry is 1.5 lines high, the lister ends above it
    EXPECT_NEAR(0.03f, entry->GetRect().Height(), 1e-6f);
    EXPECT_NEAR(entry->GetRect().v0.y - 0.005f, this->Part(d, "DirLister")->GetRect().v1.y, 1e-6f);

    // The typed a gains the extension, giving a.xml in the unchanged folder. No such file exists,
    // so no question is asked: the dialog posts one DialogOk and requests closing.
    entry->SetText("a");
    this->ClickOn(this->Part(d, "OkButton"));
    EXPECT_STREQ("a.xml", d->GetFilename());
    EXPECT_EQ(this->folder, d->GetDirectory());
    EXPECT_EQ("DialogOk " + std::string(d->GetName()) + "/", this->Events());
    EXPECT_EQ(nullptr, this->Question()) << "nothing to overwrite";
    EXPECT_TRUE(d->IsCloseRequested());

    // the owner saves where the dialog says
    ASSERT_TRUE(testenv::WriteFile(std::string(d->GetDirectory()) + "/" + d->GetFilename(), "saved"));
    EXPECT_EQ("saved", testenv::ReadFile(this->folder + "/a.xml"));
}

TEST_F(GuiFileDialogTest, AnExistingFileIsOverwrittenOnlyAfterAsking)
{
    // old plus the extension is old.xml, which exists, so Ok opens a modal Ok/Cancel box without a
    // title bar instead of posting.
    nGuiFileDialog* d = this->Open(true, "xml");
    this->Part<nGuiTextEntry>(d, "TextEntry")->SetText("old");
    this->ClickOn(this->Part(d, "OkButton"));
    nGuiMessageBox* box = this->Question();
    ASSERT_NE(nullptr, box);
    EXPECT_STREQ("Overwrite existing file?", box->GetMessageText());
    EXPECT_TRUE(box->IsModal());
    EXPECT_FALSE(box->HasTitleBar());
    EXPECT_EQ(nGuiMessageBox::OkCancelButtons, box->GetType());
    EXPECT_EQ("/", this->Events());

    // a double click on a line while the question is open does nothing
    this->ClickLine(d, 0);
    this->ClickLine(d, 0, 0.1);
    EXPECT_EQ("/", this->Events());
    EXPECT_FALSE(d->IsCloseRequested());

    // Cancel leaves the dialog as it was
    this->Answer(box, "CancelButton");
    EXPECT_EQ("/", this->Events());
    EXPECT_FALSE(d->IsCloseRequested());
    // After these frames the box is no longer on top, and the dialog can ask again.
    this->SetClock(11.0);
    this->Frame(this->t += 1.0);
    this->Frame(this->t += 1.0);
    EXPECT_EQ(nullptr, this->Question());

    this->Part<nGuiTextEntry>(d, "TextEntry")->SetText("old");
    this->ClickOn(this->Part(d, "OkButton"));
    box = this->Question();
    ASSERT_NE(nullptr, box);
    // Answering Ok posts the dialog's DialogOk exactly once and keeps the name with its extension.
    this->Answer(box, "OkButton");
    EXPECT_EQ("DialogOk " + std::string(d->GetName()) + "/", this->Events()) << "once";
    EXPECT_STREQ("old.xml", d->GetFilename());
    EXPECT_TRUE(d->IsCloseRequested());
}

TEST_F(GuiFileDialogTest, ADoubleClickOnALineLoadsIt)
{
    nGuiFileDialog* d = this->Open(false);
    this->ClickLine(d, 2);
    EXPECT_EQ("/", this->Events()) << "one click only selects";
    this->ClickLine(d, 2, 0.1);
    EXPECT_STREQ("readme.txt", d->GetFilename());
    EXPECT_EQ("DialogOk " + std::string(d->GetName()) + "/", this->Events());
}

TEST_F(GuiFileDialogTest, CancelReportsAndCloses)
{
    // Cancel posts on the cancel side, requests closing and leaves the file name empty.
    nGuiFileDialog* d = this->Open(false);
    this->ClickOn(this->Part(d, "CancelButton"));
    EXPECT_EQ("/DialogCancel " + std::string(d->GetName()), this->Events());
    EXPECT_TRUE(d->IsCloseRequested());
    EXPECT_STREQ("", d->GetFilename());
}

TEST_F(GuiFileDialogTest, DeletingAsksAndListsAnew)
{
    // Save mode without an extension: the delete button is present and names are not extended.
    nGuiFileDialog* d = this->Open(true);
    // a click on a line puts it into the entry
    this->ClickLine(d, 1);
    EXPECT_STREQ("old.xml", this->Part<nGuiTextEntry>(d, "TextEntry")->GetText());
    this->ClickOn(this->Part(d, "deletebutton"));
    nGuiMessageBox* box = this->Question();
    ASSERT_NE(nullptr, box);
    EXPECT_STREQ("Delete existing file?", box->GetMessageText());
    this->Answer(box, "OkButton");
    EXPECT_NE(0, access((this->folder + "/old.xml").c_str(), F_OK));
    nGuiDirLister* lister = this->Part<nGuiDirLister>(d, "DirLister");
    ASSERT_EQ(2, lister->GetNumLines());
    EXPECT_STREQ("readme.txt", lister->GetLineAt(1));
    EXPECT_STREQ("readme.txt", this->Part<nGuiTextEntry>(d, "TextEntry")->GetText())
        << "the entry shows the selection of the new list";
    EXPECT_EQ("/", this->Events());
    EXPECT_FALSE(d->IsCloseRequested());
}

TEST_F(GuiFileDialogTest, AFailedDeleteIsReported)
{
    // A name with no file behind it still gets the question. The failed delete is logged with the
    // full path, and the entry and the three-line list are left as they were.
    nGuiFileDialog* d = this->Open(true);
    this->Part<nGuiTextEntry>(d, "TextEntry")->SetText("gone");
    this->ClickOn(this->Part(d, "deletebutton"));
    nGuiMessageBox* box = this->Question();
    ASSERT_NE(nullptr, box);
    this->Answer(box, "OkButton");
    EXPECT_TRUE(this->Logged("nGuiFileDialog: '" + std::string(d->GetName()) + "' could not delete '" +
                             this->folder + "/gone'"));
    EXPECT_STREQ("gone", this->Part<nGuiTextEntry>(d, "TextEntry")->GetText()) << "the entry stays";
    EXPECT_EQ(3, this->Part<nGuiDirLister>(d, "DirLister")->GetNumLines());
}

TEST_F(GuiFileDialogTest, ANameThatLeavesTheFolderIsRefused)
{
    nGuiFileDialog* d = this->Open(true, "xml");
    // Each name climbs out with .., goes into a subfolder, or carries a colon prefix. Each is
    // refused before any question, even sub/inner whose file exists, and each refusal is logged
    // with the name.
    for (const char* name : {"../level", "sub/inner", "home:x", ".."})
    {
        this->Part<nGuiTextEntry>(d, "TextEntry")->SetText(name);
        this->ClickOn(this->Part(d, "OkButton"));
        EXPECT_EQ("/", this->Events()) << name;
        EXPECT_EQ(nullptr, this->Question()) << name;
        EXPECT_TRUE(this->Logged(std::string("refuses the name '") + name + "'")) << name;
    }
    // an empty name does nothing at all
    this->log->text.clear();
    this->Part<nGuiTextEntry>(d, "TextEntry")->SetText("");
    this->ClickOn(this->Part(d, "OkButton"));
    this->ClickOn(this->Part(d, "deletebutton"));
    EXPECT_EQ("/", this->Events());
    EXPECT_EQ(nullptr, this->Question());
    EXPECT_FALSE(d->IsCloseRequested());
}

TEST_F(GuiFileDialogTest, HidingReleasesTheChildren)
{
    nGuiFileDialog* d = this->Open(true);
    // The nRef handles become invalid once their objects are released. After Hide both are invalid
    // and the dialog has no children left; Show builds them anew.
    nRef<nGuiWidget> lister(this->Part(d, "DirLister"));
    nRef<nGuiWidget> entry(this->Part(d, "TextEntry"));
    d->Hide();
    EXPECT_FALSE(lister.isvalid());
    EXPECT_FALSE(entry.isvalid());
    EXPECT_EQ(nullptr, d->GetHead());
    // the title set for the mode stays
    d->Show();
    EXPECT_STREQ("Save File", d->GetTitle());
    EXPECT_NE(nullptr, this->Part(d, "TextEntry"));
}

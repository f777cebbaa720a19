//------------------------------------------------------------------------------
//  Directory listers: what a folder lists under the filters, reading again
//  after a change, folders that do not exist or cannot be read, and the
//  script commands.
//------------------------------------------------------------------------------
#include "dialogtest.h"

#include "gui/nguidirlister.h"
#include "support/fdlimit.h"

#include <sys/stat.h>

// The fixture fills a temp folder with files, a subfolder and the CVS, .svn and .git folders, then
// sets a lister under a new window to that folder without showing it yet.
class GuiDirListerTest : public GuiDialogTest
{
protected:
    void SetUp() override
    {
        GuiDialogTest::SetUp();
        this->folder = testenv::MakeTempDir("dirlister");
        for (const char* f : {"b.xml", "a.txt", "c.xml", "noext.", "two.dots.xml", "sub/inner.xml", "CVS/Entries",
                              ".svn/entries", ".git/HEAD"})
        {
            ASSERT_TRUE(testenv::WriteFile(this->folder + "/" + f, "x"));
        }
        this->window = this->gui->NewWindow("nguiwindow", true);
        this->path = this->PathOf(this->window) + "/lister";
        this->lister =
            this->New<nGuiDirLister>("nguidirlister", this->path, rectangle(0.1f, 0.1f, 0.5f, 0.5f));
        this->lister->SetDirectory(this->folder.c_str());
    }
    std::string Lines() const
    {
        std::string all;
        for (int i = 0; i < this->lister->GetNumLines(); i++)
        {
            // The lines are joined with single spaces, so an empty listing gives "".
            all += (all.empty() ? "" : " ") + std::string(this->lister->GetLineAt(i));
        }
        return all;
    }

    std::string folder;
    nGuiWindow* window = nullptr;
    std::string path;
    nGuiDirLister* lister = nullptr;
};

TEST_F(GuiDirListerTest, TheFiltersChooseTheEntries)
{
    const struct
    {
        bool noDirs, noFiles, strip;
        const char* pattern;
        const char* lines;
    } cases[] = {
        // version control never shows, whatever the pattern
        {false, false, false, "*", "a.txt b.xml c.xml noext. sub two.dots.xml"},
        {true, false, false, "*", "a.txt b.xml c.xml noext. two.dots.xml"},
        {false, true, false, "*", "sub"},
        {false, false, false, "*.xml", "b.xml c.xml two.dots.xml"},
        {false, false, false, "*.XML", ""},
        {false, false, false, ".*", ""},
        // only a dot with something after it starts an extension
        {false, false, true, "*", "a b c noext. sub two.dots"},
    };
    for (const auto& c : cases)
    {
        this->lister->SetIgnoreSubDirs(c.noDirs);
        this->lister->SetIgnoreFiles(c.noFiles);
        this->lister->SetStripExtension(c.strip);
        this->lister->SetPattern(c.pattern);
        // Each case is listed by a Show and undone by a Hide before the next settings apply.
        this->lister->Show();
        EXPECT_EQ(c.lines, this->Lines()) << c.pattern << " " << c.noDirs << c.noFiles << c.strip;
        this->lister->Hide();
    }
}

TEST_F(GuiDirListerTest, AChangedSettingListsAgainInTheNextFrame)
{
    this->lister->SetIgnoreSubDirs(true);
    this->lister->Show();
    // Scrolling by two lines sets an offset that the reread below resets to 0.
    this->lister->LineDown(2);
    ASSERT_TRUE(testenv::WriteFile(this->folder + "/d.xml", "x"));
    // A frame with no setting changed does not reread, so the new d.xml stays unlisted.
    this->Frame(20.0);
    EXPECT_EQ("a.txt b.xml c.xml noext. two.dots.xml", this->Lines()) << "nothing changed: not read again";

    // Changing the pattern through the script command makes the next frame reread, and d.xml
    // appears.
    this->Tcl(this->path + ".setpattern {*.xml}");
    this->Frame(21.0);
    EXPECT_EQ("b.xml c.xml d.xml two.dots.xml", this->Lines());
    EXPECT_EQ(0, this->lister->GetLineOffset());
}

TEST_F(GuiDirListerTest, AFolderThatCannotBeReadListsNothingAndSaysSo)
{
    this->lister->SetDirectory((this->folder + "/missing").c_str());
    this->lister->Show();
    EXPECT_EQ("", this->Lines());
    // A folder that does not exist lists nothing and logs no "cannot read" message.
    EXPECT_FALSE(this->Logged("cannot read")) << "a folder that does not exist is no news";
    this->lister->Hide();

    this->lister->SetDirectory(this->folder.c_str());
    {
        // While noFiles is in scope no descriptor is free, so opening the real folder fails; the
        // descriptors come back at the closing brace.
        testenv::NoFreeDescriptors noFiles;
        this->lister->ReadDirectory();
    }
    EXPECT_EQ("", this->Lines());
    EXPECT_TRUE(this->Logged("nGuiDirLister: 'lister' cannot read the folder '" + this->folder +
                             "', it lists nothing"));
}

TEST_F(GuiDirListerTest, ScriptCommands)
{
    const struct
    {
        const char* set;
        const char* get;
        const char* value;
    } commands[] = {
        {"setdirectory", "getdirectory", "home:data"},
        {"setpattern", "getpattern", "*.o2"},
        {"setignoresubdirs", "getignoresubdirs", "true"},
        {"setignorefiles", "getignorefiles", "true"},
    };
    this->ks->New("nguidirlister", (this->PathOf(this->window) + "/fresh").c_str());
    // A fresh lister starts with the directory "xxx:" and the pattern "*".
    EXPECT_EQ("xxx:", this->Tcl(this->PathOf(this->window) + "/fresh.getdirectory"));
    EXPECT_EQ("*", this->Tcl(this->PathOf(this->window) + "/fresh.getpattern"));
    for (const auto& c : commands)
    {
        // Each setter takes its value in braces, and the matching getter returns the same text,
        // with booleans as "true".
        this->Tcl(this->path + "." + c.set + " {" + c.value + "}");
        EXPECT_EQ(c.value, this->Tcl(this->path + "." + c.get)) << c.get;
    }
}

TEST_F(GuiDirListerTest, TheSelectionIsALineOrNone)
{
    this->lister->SetIgnoreSubDirs(true);
    this->lister->Show();
    // With subfolders ignored there are five lines, so -1, 5 (one past the last line) and 100 all
    // select nothing.
    for (int i : {-1, 5, 100})
    {
        this->lister->SetSelectionIndex(i);
        EXPECT_EQ(nullptr, this->lister->GetSelection()) << i;
    }
    this->lister->SetSelectionIndex(1);
    // Index 1 is the second name in sorted order, "b.xml".
    EXPECT_STREQ("b.xml", this->lister->GetSelection());
}

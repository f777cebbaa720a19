//------------------------------------------------------------------------------
//  The category browser: its two listers side by side, the files of the
//  selected category, the browser's own selection events, and a folder
//  without categories.
//------------------------------------------------------------------------------
#include "guitooltest.h"

#include "gui/nguicategorybrowser.h"
#include "gui/nguidirlister.h"

// Each test gets a temporary folder with two category subfolders and one loose file at the top
// level. The loose file belongs to no category.
class GuiCategoryBrowserTest : public GuiToolTest
{
protected:
    void SetUp() override
    {
        GuiToolTest::SetUp();
        this->folder = testenv::MakeTempDir("categories");
        for (const char* f : {"ships/a.o2", "ships/b.o2", "stations/c.o2", "readme.txt"})
        {
            ASSERT_TRUE(testenv::WriteFile(this->folder + "/" + f, "x"));
        }
    }

    /// 0.6 x 0.5 at (0.2, 0.2), shown, the listers read
    nGuiCategoryBrowser* NewBrowser(const std::string& dir)
    {
        nGuiCategoryBrowser* browser =
            this->Make<nGuiCategoryBrowser>("nguicategorybrowser", "browser", rectangle(0.2f, 0.2f, 0.8f, 0.7f));
        browser->SetDirectory(dir.c_str());
        browser->Show();
        // The browser is shown first and given its rectangle after that. The frame that follows
        // lets the listers read the folder.
        browser->SetRect(rectangle(0.2f, 0.2f, 0.8f, 0.7f));
        this->Frame(this->t += 1.0);
        return browser;
    }
    // Joins a lister's lines with single spaces, which gives "" for an empty lister.
    static std::string Lines(const nGuiDirLister* lister)
    {
        std::string all;
        for (int i = 0; i < lister->GetNumLines(); i++)
        {
            all += (all.empty() ? "" : " ") + std::string(lister->GetLineAt(i));
        }
        return all;
    }
    /// a click on a lister's line
    void ClickLine(nGuiDirLister* lister, int line, double at)
    {
        const rectangle r = lister->GetScreenSpaceRect();
        this->Click(r.v0.x + 0.05f, r.v0.y + (float(line) + 0.5f) * lister->GetLineHeight(), at);
    }

    std::string folder;
};

TEST_F(GuiCategoryBrowserTest, TheFilesOfTheSelectedCategoryShowBesideIt)
{
    nGuiCategoryBrowser* browser = this->NewBrowser(this->folder);
    nGuiDirLister* categories = browser->GetCategoryLister();
    nGuiDirLister* files = browser->GetFileLister();
    ASSERT_NE(nullptr, categories);
    ASSERT_NE(nullptr, files);
    // Only subfolders appear as categories, and the first one is selected by default, so the file
    // lister shows "ships".
    EXPECT_EQ("ships stations", Lines(categories));
    EXPECT_EQ(this->folder + "/ships", files->GetDirectory());
    EXPECT_EQ("a.o2 b.o2", Lines(files));
    EXPECT_TRUE(categories->GetSelectionEnabled());
    EXPECT_STREQ("list_selection", files->GetHighlightBrush());
    // The category lister ends at 0.295 of the browser's width and the file lister starts at 0.305
    // of it. On the 0.6-wide browser that is 0.177 and 0.183, a gap of 0.006.
    EXPECT_NEAR(0.6f * 0.295f, categories->GetRect().v1.x, 1e-6f);
    EXPECT_NEAR(0.6f * 0.305f, files->GetRect().v0.x, 1e-6f);
    EXPECT_NEAR(0.5f, files->GetRect().v1.y, 1e-6f);

    this->listener->heard.clear();
    this->listener->only = "browser";
    this->ClickLine(categories, 1, this->t += 1.0);
    this->Frame(this->t += 1.0);
    EXPECT_EQ("c.o2", Lines(files));
    // the category's selection is not the browser's
    EXPECT_EQ(0u, std::count(this->listener->heard.begin(), this->listener->heard.end(),
                             std::string("SelectionChanged browser")));

    // Two clicks 0.1 s apart on the same file count as a double click. Each click raises
    // SelectionChanged, and only the second raises SelectionDblClicked.
    this->ClickLine(files, 0, this->t += 1.0);
    this->ClickLine(files, 0, this->t += 0.1);
    EXPECT_EQ(this->folder + "/stations/c.o2", browser->GetSelectedFile().Get());
    EXPECT_EQ(2u, std::count(this->listener->heard.begin(), this->listener->heard.end(),
                             std::string("SelectionChanged browser")));
    EXPECT_EQ(1u, std::count(this->listener->heard.begin(), this->listener->heard.end(),
                             std::string("SelectionDblClicked browser")));

    // Hiding the browser removes both listers and their attachments.
    browser->Hide();
    EXPECT_EQ(nullptr, browser->GetCategoryLister());
    EXPECT_EQ(nullptr, this->Child<nGuiWidget>("browser/FileLister"));
    EXPECT_EQ(0, browser->GetNumAttachments());
}

TEST_F(GuiCategoryBrowserTest, NoCategoryNoFile)
{
    // A folder with only a loose file has no categories. The file lister then neither shows that
    // file nor points at the folder.
    const std::string empty = testenv::MakeTempDir("nocategories");
    ASSERT_TRUE(testenv::WriteFile(empty + "/loose.o2", "x"));
    nGuiCategoryBrowser* browser = this->NewBrowser(empty);
    EXPECT_EQ("", Lines(browser->GetCategoryLister()));
    EXPECT_EQ("", Lines(browser->GetFileLister()));
    EXPECT_STRNE(empty.c_str(), browser->GetFileLister()->GetDirectory());
    EXPECT_STREQ("", browser->GetSelectedFile().Get());
}

TEST_F(GuiCategoryBrowserTest, LettersJumpWhenLetterNavigationIsOn)
{
    nGuiCategoryBrowser* browser =
        this->Make<nGuiCategoryBrowser>("nguicategorybrowser", "browser", rectangle(0.2f, 0.2f, 0.8f, 0.7f));
    // This is the directory a new browser starts with before any SetDirectory call.
    EXPECT_STREQ("home:export/gfxlib", browser->GetDirectory());
    browser->SetDirectory(this->folder.c_str());
    // Letter navigation is switched on before Show(), and both listers then have letter search
    // enabled.
    browser->SetLetterNavigation(true);
    browser->Show();
    EXPECT_TRUE(browser->GetCategoryLister()->GetLetterSearchEnabled());
    EXPECT_TRUE(browser->GetFileLister()->GetLetterSearchEnabled());
}

//------------------------------------------------------------------------------
//  The graphics and hardpoints browsers over an object library of two
//  categories: loading into the node list's preview scenes (replace,
//  append, at a hardpoint), the joints of the scenes' skin animators as
//  lines, and a program without a node list.
//------------------------------------------------------------------------------
#include "toolwindowtest.h"

#include "file/nfileserver2.h"
#include "gui/nguicategorybrowser.h"
#include "gui/nguidirlister.h"
#include "gui/nguigraphicsbrowserwindow.h"
#include "gui/nguihardpointsbrowserwindow.h"
#include "gui/nguihardpointslister.h"
#include "gui/nguilibrarybrowserwindow.h"
#include "gui/nguitextbutton.h"
#include "scene/nskinanimator.h"
#include "toolkit/nnodelist.h"

namespace
{
/// an object file of the class whose body holds the commands
std::string ObjectText(const std::string& className, const std::string& body)
{
    // Frames the commands with the header lines that name the script parser and the root object's
    // class, and with the closing Eof lines; an empty body gives an object of that class with no
    // children.
    return "# ---\n# $parser:ntclserver$ $class:" + className + "$\n# ---\n" + body + "# ---\n# Eof\n";
}

/// a skin animator child with joints of those names
std::string Animator(const std::string& name, const std::vector<std::string>& joints)
{
    // Creates the animator, selects it and declares the joint count first, so the setjoint lines
    // that follow fill slots 0 to n-1; the closing sel .. returns to the enclosing object, so
    // later commands create siblings of the animator.
    std::string body =
        "new nskinanimator " + name + "\nsel " + name + "\nbeginjoints " + std::to_string(joints.size()) + "\n";
    for (size_t i = 0; i < joints.size(); i++)
    {
        // Each joint's parent is the index before it, so joint 0 gets -1 and the names form one
        // chain: {"wrist", "finger"} gives "setjoint 0 -1 ..." and "setjoint 1 0 ...", with the
        // same fixed numbers between index and name for every joint.
        body += "setjoint " + std::to_string(i) + " " + std::to_string(int(i) - 1) + " 0 0 0 0 0 0 1 1 1 1 " +
                joints[i] + "\n";
    }
    return body + "endjoints\nsel ..\n";
}

// Collects the names of the object's direct children in list order; a null object or one without
// children gives an empty list, which the tests read as an empty scene.
std::vector<std::string> Names(nRoot* obj)
{
    std::vector<std::string> names;
    for (nRoot* c = obj ? obj->GetHead() : nullptr; c; c = c->GetSucc())
    {
        names.emplace_back(c->GetName());
    }
    return names;
}
}

// Builds a temporary project whose library has the categories "ships" and "props", and owns the
// node list that the browser windows load into; the clock t only grows, so every frame and click
// comes after the one before.
class GuiGraphicsBrowserTest : public GuiToolWindowTest
{
protected:
    void SetUp() override
    {
        GuiToolWindowTest::SetUp();
        const std::string proj = testenv::MakeTempDir("gfxproj");
        // The assign ends in a slash so that proj:export/... paths resolve inside the temporary
        // directory; both browser windows read their library from there.
        nFileServer2::Instance()->SetAssign("proj", (proj + "/").c_str());
        const std::string lib = proj + "/export/gfxlib/";
        // "ships" holds a box and a character of two skins (3 and 2 joints,
        // the second one level down); "props" a plain box
        ASSERT_TRUE(testenv::WriteFile(lib + "ships/box.o2", ObjectText("ntransformnode", "")));
        // The second animator sits under the arm child rather than beside the first one, so the
        // hardpoints lister only lists all five joints if it searches below the object's top
        // level.
        ASSERT_TRUE(
            testenv::WriteFile(lib + "ships/pilot.o2",
                               ObjectText("ntransformnode", Animator("body", {"hip", "spine", "head"}) +
                                                                "new ntransformnode arm\nsel arm\n" +
                                                                Animator("hand", {"wrist", "finger"}) + "sel ..\n")));
        ASSERT_TRUE(testenv::WriteFile(lib + "props/crate.o2", ObjectText("ntransformnode", "")));
        // A fresh node list for each test; one test deletes it and sets the pointer to null to
        // stand for a program without previews, and deleting a null pointer in TearDown does
        // nothing.
        this->nodeList = new nNodeList;
    }
    void TearDown() override
    {
        // Deleted before the base class tears down the GUI and the kernel.
        delete this->nodeList;
        GuiToolWindowTest::TearDown();
    }

    /// the category and file lines selected, as clicks would
    void Select(nGuiCategoryBrowser* browser, const char* category, const char* file)
    {
        // Selects the category line whose text matches, refreshes the file lister for that
        // category and runs a frame, so the new file lines exist before they are searched.
        nGuiDirLister* categories = browser->GetCategoryLister();
        for (int i = 0; i < categories->GetNumLines(); i++)
        {
            if (0 == strcmp(category, categories->GetLineAt(i)))
            {
                categories->SetSelectionIndex(i);
            }
        }
        browser->UpdateFileLister();
        this->Frame(this->t += 1.0);
        nGuiDirLister* files = browser->GetFileLister();
        // The file selection is cleared first, so a file name that matches no line leaves nothing
        // selected rather than the line of an earlier category.
        files->SetSelectionIndex(-1);
        for (int i = 0; i < files->GetNumLines(); i++)
        {
            if (0 == strcmp(file, files->GetLineAt(i)))
            {
                files->SetSelectionIndex(i);
            }
        }
    }
    /// two clicks on the file lister's selected line
    void DoubleClickFile(nGuiCategoryBrowser* browser)
    {
        nGuiDirLister* files = browser->GetFileLister();
        const rectangle r = files->GetScreenSpaceRect();
        // Aims at the middle of the selected line: with selection 2 and line height h the click
        // lands at top + 2.5h, just inside the left edge; the two clicks are 0.1 apart and the
        // tests expect them to act as one double click.
        const float y = r.v0.y + (float(files->GetSelectionIndex()) + 0.5f) * files->GetLineHeight();
        this->Click(r.v0.x + 0.02f, y, this->t += 1.0);
        this->Click(r.v0.x + 0.02f, y, this->t += 0.1);
    }
    // The child names under /usr/scene show what the node list has loaded, each object suffixed
    // with the load counter, such as "box.0".
    std::vector<std::string> Scene() const { return Names(this->ks->Lookup("/usr/scene")); }

    nNodeList* nodeList = nullptr;
};

TEST_F(GuiGraphicsBrowserTest, LoadAndDoubleClickReplaceTheSceneAppendAddsToIt)
{
    nGuiGraphicsBrowserWindow* w = this->Open<nGuiGraphicsBrowserWindow>("nguigraphicsbrowserwindow");
    this->Frame(this->t += 0.1);
    EXPECT_STREQ("Graphics Object Browser", w->GetTitle());
    // The window's children in creation order: three buttons and the category browser.
    EXPECT_EQ("LoadButton addButton TimeButton CatBrowser", Children(w));
    nGuiCategoryBrowser* browser = w->GetCategoryBrowser();
    EXPECT_STREQ("proj:export/gfxlib", browser->GetDirectory());
    EXPECT_TRUE(browser->GetLetterNavigation());
    nGuiTextButton* load = Part<nGuiTextButton>(w, "LoadButton");
    nGuiTextButton* append = Part<nGuiTextButton>(w, "addButton");
    nGuiTextButton* time = Part<nGuiTextButton>(w, "TimeButton");
    EXPECT_STREQ("Append", append->GetText());
    EXPECT_STREQ("Reset Time", time->GetText());
    // the buttons stand in a row from the right, the browser above them
    EXPECT_LT(append->GetRect().v1.x, load->GetRect().v0.x);
    EXPECT_LT(time->GetRect().v1.x, append->GetRect().v0.x);
    EXPECT_LT(browser->GetRect().v1.y, load->GetRect().v0.y);

    // nothing selected: the buttons do nothing
    browser->GetFileLister()->SetSelectionIndex(-1);
    // With no file selected, neither Load nor Append adds to the scene.
    this->ClickOn(load, this->t += 1.0);
    this->ClickOn(append, this->t += 1.0);
    EXPECT_TRUE(this->Scene().empty());

    this->Select(browser, "ships", "box.o2");
    this->ClickOn(append, this->t += 1.0);
    this->Select(browser, "props", "crate.o2");
    this->ClickOn(append, this->t += 1.0);
    // Append keeps what is there and numbers each object it loads: box.0, then crate.1.
    EXPECT_EQ(std::vector<std::string>({"box.0", "crate.1"}), this->Scene());

    this->SetClock(50.0);
    this->ClickOn(load, this->t += 1.0);
    // Load replaces the scene with a light stage named "default" and the object; the name crate.1
    // shows that a replace does not reset the counter.
    EXPECT_EQ(std::vector<std::string>({"default", "crate.1"}), this->Scene()) << "light stage and object";
    // The clock set to 50 is restarted near zero by the load.
    EXPECT_LT(this->ks->GetTimeServer()->GetTime(), 1.0) << "the time starts again";
    EXPECT_NE(std::string::npos, this->log->text.find("WARNING: No light stage set."));

    this->Select(browser, "ships", "box.o2");
    this->DoubleClickFile(browser);
    // A double click on a file acts as Load: crate.1 goes and box.1 takes its place beside the
    // light stage.
    EXPECT_EQ(std::vector<std::string>({"default", "box.1"}), this->Scene());

    this->SetClock(50.0);
    this->ClickOn(time, this->t += 1.0);
    EXPECT_LT(this->ks->GetTimeServer()->GetTime(), 1.0);

    w->Hide();
    // Hide releases the category browser and the form layout, so their getters return null.
    EXPECT_EQ(nullptr, w->GetCategoryBrowser());
    EXPECT_EQ(nullptr, w->GetFormLayout());
}

TEST_F(GuiGraphicsBrowserTest, TheJointsOfTwoSkinAnimatorsAreFiveLinesAndAttachTakesTheSelectedOne)
{
    // The character is loaded before the window opens, so the lister finds its two animators when
    // the window is shown.
    this->nodeList->LoadObject("proj:export/gfxlib/ships/pilot.o2");
    nGuiHardpointsBrowserWindow* w = this->Open<nGuiHardpointsBrowserWindow>("nguihardpointsbrowserwindow");
    this->Frame(this->t += 0.1);
    EXPECT_STREQ("Attach Object to Hardpoint - Browser", w->GetTitle());
    EXPECT_EQ("addButton TimeButton CatBrowser HardpointsLister", Children(w));
    nGuiHardpointsLister* lister = w->GetHardpointsLister();
    // The joints of both animators in scene order: body's three, then hand's two from under arm.
    EXPECT_EQ(std::vector<std::string>({"hip", "spine", "head", "wrist", "finger"}), Lines(lister));
    EXPECT_TRUE(lister->GetSelectionEnabled());
    EXPECT_TRUE(lister->GetLetterSearchEnabled());
    EXPECT_STREQ("list_background", lister->GetDefaultBrush());
    EXPECT_STREQ("list_selection", lister->GetHighlightBrush());
    // The lister ends 0.005 left of where the category browser begins.
    EXPECT_NEAR(w->GetCategoryBrowser()->GetRect().v0.x - 0.005f, lister->GetRect().v1.x, 1e-5f);

    nSkinAnimator* hand = static_cast<nSkinAnimator*>(this->ks->Lookup("/usr/scene/pilot.0/pilot/arm/hand"));
    ASSERT_NE(nullptr, hand);
    // Index 3 is "wrist", hand's first joint: the lister maps a line to its animator and to the
    // joint index within that animator, here 0 and not 3.
    lister->SetSelectionIndex(3);
    nSkinAnimator* animator = nullptr;
    int joint = -1;
    ASSERT_TRUE(lister->GetSelectedHardpoint(animator, joint));
    EXPECT_EQ(hand, animator);
    EXPECT_EQ(0, joint);

    // Attach without an object does nothing; with one it loads at joint 0
    nGuiTextButton* attach = Part<nGuiTextButton>(w, "addButton");
    // Attach without a selected file records no hardpoint.
    w->GetCategoryBrowser()->GetFileLister()->SetSelectionIndex(-1);
    this->ClickOn(attach, this->t += 1.0);
    EXPECT_EQ(0, this->nodeList->GetNumHardpoints());
    this->Select(w->GetCategoryBrowser(), "props", "crate.o2");
    this->ClickOn(attach, this->t += 1.0);
    // Attach loads the crate and records one hardpoint at the selected joint, 0.
    ASSERT_EQ(1, this->nodeList->GetNumHardpoints());
    EXPECT_EQ(0, this->nodeList->GetHardpointJointAt(0));
    EXPECT_EQ(std::vector<std::string>({"pilot.0", "crate.1"}), this->Scene());

    // a double click attaches too; no line selected: nothing
    this->DoubleClickFile(w->GetCategoryBrowser());
    // A double click on the file attaches a second time.
    EXPECT_EQ(2, this->nodeList->GetNumHardpoints());
    lister->SetSelectionIndex(5);
    EXPECT_FALSE(lister->GetSelectedHardpoint(animator, joint));
    this->ClickOn(attach, this->t += 1.0);
    EXPECT_EQ(2, this->nodeList->GetNumHardpoints());

    w->Hide();
    EXPECT_EQ(nullptr, w->GetHardpointsLister());
}

TEST_F(GuiGraphicsBrowserTest, WithoutSkinnedCharactersOrANodeListNothingIsListedOrLoaded)
{
    this->nodeList->LoadObject("proj:export/gfxlib/ships/box.o2");
    nGuiHardpointsBrowserWindow* hardpoints = this->Open<nGuiHardpointsBrowserWindow>("nguihardpointsbrowserwindow");
    this->Frame(this->t += 0.1);
    // The box has no skin animator, so the lister has no lines and reports no selected hardpoint.
    EXPECT_EQ(0, hardpoints->GetHardpointsLister()->GetNumLines());
    nSkinAnimator* animator = nullptr;
    int joint = 0;
    EXPECT_FALSE(hardpoints->GetHardpointsLister()->GetSelectedHardpoint(animator, joint));
    hardpoints->Hide();

    // a program that shows no previews has no node list: the windows open
    // and load nothing
    delete this->nodeList;
    this->nodeList = nullptr;
    hardpoints->Show();
    this->Frame(this->t += 0.1);
    // Shown again with no node list, the lister still opens, with no lines.
    EXPECT_EQ(0, hardpoints->GetHardpointsLister()->GetNumLines());
    nGuiGraphicsBrowserWindow* w = this->Open<nGuiGraphicsBrowserWindow>("nguigraphicsbrowserwindow");
    this->Frame(this->t += 0.1);
    this->Select(w->GetCategoryBrowser(), "props", "crate.o2");
    this->ClickOn(Part<nGuiTextButton>(w, "LoadButton"), this->t += 1.0);
    this->ClickOn(Part<nGuiTextButton>(w, "addButton"), this->t += 1.0);
    // Only box.0 from the start of the test remains: neither Load nor Append loads anything, and
    // the log gives the reason.
    EXPECT_EQ(std::vector<std::string>({"box.0"}), this->Scene());
    EXPECT_NE(std::string::npos, this->log->text.find("no node list to load"));
}

TEST_F(GuiGraphicsBrowserTest, HardpointsResetTimeRestartsTheClockAndABareLibraryBrowserShowsAnEmptyFrame)
{
    nGuiHardpointsBrowserWindow* hardpoints = this->Open<nGuiHardpointsBrowserWindow>("nguihardpointsbrowserwindow");
    this->Frame(this->t += 0.1);
    this->SetClock(50.0);
    // The hardpoints window's TimeButton restarts the clock just like the graphics window's.
    this->ClickOn(Part<nGuiTextButton>(hardpoints, "TimeButton"), this->t += 1.0);
    EXPECT_LT(this->ks->GetTimeServer()->GetTime(), 1.0);
    hardpoints->Hide();
    // Hide releases the category browser here too.
    EXPECT_EQ(nullptr, hardpoints->GetCategoryBrowser());

    // the shared part alone, made by name, builds no content
    nGuiLibraryBrowserWindow* bare = this->Open<nGuiLibraryBrowserWindow>("nguilibrarybrowserwindow");
    this->Frame(this->t += 0.1);
    // No children at all: no buttons and no browser.
    EXPECT_EQ("", Children(bare));
    EXPECT_EQ(nullptr, bare->GetCategoryBrowser());
    bare->Hide();
    EXPECT_EQ(nullptr, bare->GetFormLayout());
}

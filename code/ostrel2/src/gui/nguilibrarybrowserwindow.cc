//------------------------------------------------------------------------------
//  nGuiLibraryBrowserWindow
//------------------------------------------------------------------------------
#include "gui/nguilibrarybrowserwindow.h"
#include "gui/nguicategorybrowser.h"
#include "gui/nguiformlayout.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguitextbutton.h"
#include "kernel/ntimeserver.h"
#include "toolkit/nnodelist.h"

// Builds the frame of a library browser window. OnShow builds the frame once and then calls
// ShowContent, which is empty here, between BeginContent and EndContent. PlaceTimeAndBrowser adds
// a Reset Time button and a category browser over the exported graphics library. OnEvent resets
// the time server when that button is released. PreviewScenes returns the node list that loaded
// content goes into and logs when there is none. OnHide releases both children before the base
// window hides.
N_IMPLEMENT_CLASS(nGuiLibraryBrowserWindow, "nguiclientwindow")

nGuiLibraryBrowserWindow::nGuiLibraryBrowserWindow()
{
}

nGuiLibraryBrowserWindow::~nGuiLibraryBrowserWindow()
{
}

void nGuiLibraryBrowserWindow::ResetTime()
{
    nTimeServer::Instance()->ResetTime();
}

nNodeList* nGuiLibraryBrowserWindow::PreviewScenes(const nString& path)
{
    nNodeList* nodeList = nNodeList::InstanceOrNull();
    if (nullptr == nodeList)
    {
        n_log_print("nGuiGraphicsBrowserWindow: no node list to load '%s' into\n", path.Get());
    }
    return nodeList;
}

void nGuiLibraryBrowserWindow::PlaceTimeAndBrowser(nGuiWidget* rightOf, std::initializer_list<Rule> browserRules)
{
    typedef nGuiFormLayout F;
    nGuiTextButton* time = NewTextButton("TimeButton", "Reset Time");
    this->Place(time, {{F::Right, rightOf}, {F::Bottom, nullptr}});
    nGuiCategoryBrowser* browser = nGuiNewWidget<nGuiCategoryBrowser>("nguicategorybrowser", "CatBrowser");
    browser->SetDirectory("proj:export/gfxlib");
    browser->SetLetterNavigation(true);
    this->Place(browser, browserRules);
    this->refTimeButton = time;
    this->refCatBrowser = browser;
}

void nGuiLibraryBrowserWindow::OnShow()
{
    // A second show while the frame still exists returns here, so the content is not built a
    // second time.
    if (this->FrameExists())
    {
        return;
    }
    n_assert2(nGuiServer::Instance()->GetSkin(), "the browser takes its looks from the current skin");
    nGuiClientWindow::OnShow();
    this->BeginContent();
    this->ShowContent();
    this->EndContent();
    this->UpdateLayout(this->rect);
}

void nGuiLibraryBrowserWindow::ShowContent()
{
}

void nGuiLibraryBrowserWindow::OnHide()
{
    ReleaseChild(this->refCatBrowser, "the category browser dies with the window's content");
    ReleaseChild(this->refTimeButton, "the Reset Time button dies with the window's content");
    nGuiClientWindow::OnHide();
}

void nGuiLibraryBrowserWindow::OnEvent(const nGuiEvent& event)
{
    const nGuiWidget* from = event.GetWidget();
    // from is checked first, so an event with no widget cannot match an unset refTimeButton, whose
    // get_unsafe gives null.
    if (from && (nGuiEvent::ButtonUp == event.GetType()) && (from == this->refTimeButton.get_unsafe()))
    {
        ResetTime();
    }
    nGuiClientWindow::OnEvent(event);
}

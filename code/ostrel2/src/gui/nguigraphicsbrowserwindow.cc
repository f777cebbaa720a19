//------------------------------------------------------------------------------
//  nGuiGraphicsBrowserWindow
//------------------------------------------------------------------------------
#include "gui/nguigraphicsbrowserwindow.h"
#include "gui/nguicategorybrowser.h"
#include "gui/nguiformlayout.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguitextbutton.h"
#include "kernel/ntimeserver.h"
#include "toolkit/nnodelist.h"

N_IMPLEMENT_CLASS(nGuiGraphicsBrowserWindow, "nguiclientwindow")

nGuiGraphicsBrowserWindow::nGuiGraphicsBrowserWindow()
{
    this->title = "Graphics Object Browser";
}

nGuiGraphicsBrowserWindow::~nGuiGraphicsBrowserWindow()
{
}

nGuiCategoryBrowser* nGuiGraphicsBrowserWindow::NewLibraryBrowser()
{
    nGuiCategoryBrowser* browser = nGuiNewWidget<nGuiCategoryBrowser>("nguicategorybrowser", "CatBrowser");
    browser->SetDirectory("proj:export/gfxlib");
    browser->SetLetterNavigation(true);
    return browser;
}

void nGuiGraphicsBrowserWindow::ResetTime()
{
    nTimeServer::Instance()->ResetTime();
}

//------------------------------------------------------------------------------
//  Showing and hiding
//------------------------------------------------------------------------------

void nGuiGraphicsBrowserWindow::OnShow()
{
    if (this->FrameExists())
    {
        return;
    }
    n_assert2(nGuiServer::Instance()->GetSkin(), "the browser takes its looks from the current skin");
    nGuiClientWindow::OnShow();

    typedef nGuiFormLayout F;
    this->BeginContent();
    nGuiTextButton* load = NewTextButton("LoadButton", "Load");
    this->Place(load, {{F::Right, nullptr}, {F::Bottom, nullptr}});
    nGuiTextButton* append = NewTextButton("addButton", "Append");
    this->Place(append, {{F::Right, load}, {F::Bottom, nullptr}});
    nGuiTextButton* time = NewTextButton("TimeButton", "Reset Time");
    this->Place(time, {{F::Right, append}, {F::Bottom, nullptr}});
    nGuiCategoryBrowser* browser = NewLibraryBrowser();
    this->Place(browser,
                {{F::Top, nullptr}, {F::Left, nullptr}, {F::Right, nullptr}, {F::Bottom, load}, {F::Bottom, append}});
    this->EndContent();
    this->refLoadButton = load;
    this->refAppendButton = append;
    this->refTimeButton = time;
    this->refCatBrowser = browser;

    this->UpdateLayout(this->rect);
}

void nGuiGraphicsBrowserWindow::OnHide()
{
    ReleaseChild(this->refCatBrowser, "the category browser dies with the window's content");
    ReleaseChild(this->refLoadButton, "the Load button dies with the window's content");
    ReleaseChild(this->refAppendButton, "the Append button dies with the window's content");
    ReleaseChild(this->refTimeButton, "the Reset Time button dies with the window's content");
    nGuiClientWindow::OnHide();
}

//------------------------------------------------------------------------------
//  Loading
//------------------------------------------------------------------------------

nNodeList* nGuiGraphicsBrowserWindow::PreviewScenes(const nString& path)
{
    nNodeList* nodeList = nNodeList::InstanceOrNull();
    if (nullptr == nodeList)
    {
        n_log_print("nGuiGraphicsBrowserWindow: no node list to load '%s' into\n", path.Get());
    }
    return nodeList;
}

void nGuiGraphicsBrowserWindow::ReplaceScene(const nString& path)
{
    nNodeList* nodeList = PreviewScenes(path);
    if (nullptr == nodeList)
    {
        return;
    }
    nodeList->Clear();
    nodeList->LoadLightStage();
    nodeList->LoadObject(path);
    ResetTime();
}

void nGuiGraphicsBrowserWindow::OnEvent(const nGuiEvent& event)
{
    const nGuiWidget* from = event.GetWidget();
    if (from && this->refCatBrowser.isvalid())
    {
        const nString path = this->refCatBrowser->GetSelectedFile();
        const nGuiEvent::Type type = event.GetType();
        if (nGuiEvent::ButtonUp == type)
        {
            if ((from == this->refLoadButton.get_unsafe()) && !path.IsEmpty())
            {
                this->ReplaceScene(path);
            }
            else if ((from == this->refAppendButton.get_unsafe()) && !path.IsEmpty())
            {
                if (nNodeList* nodeList = PreviewScenes(path))
                {
                    nodeList->LoadObject(path);
                    ResetTime();
                }
            }
            else if (from == this->refTimeButton.get_unsafe())
            {
                ResetTime();
            }
        }
        else if ((nGuiEvent::SelectionDblClicked == type) && (from == this->refCatBrowser.get()) && !path.IsEmpty())
        {
            this->ReplaceScene(path);
        }
    }
    nGuiClientWindow::OnEvent(event);
}

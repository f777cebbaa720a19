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

namespace
{
const float gap = 0.005f;
}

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

    nGuiFormLayout* layout = this->refFormLayout.get();
    this->BeginContent();
    nGuiTextButton* load = NewTextButton("LoadButton", "Load");
    layout->AttachForm(load, nGuiFormLayout::Right, gap);
    layout->AttachForm(load, nGuiFormLayout::Bottom, gap);
    load->Show();
    this->refLoadButton = load;

    nGuiTextButton* append = NewTextButton("addButton", "Append");
    layout->AttachWidget(append, nGuiFormLayout::Right, load, gap);
    layout->AttachForm(append, nGuiFormLayout::Bottom, gap);
    append->Show();
    this->refAppendButton = append;

    nGuiTextButton* time = NewTextButton("TimeButton", "Reset Time");
    layout->AttachWidget(time, nGuiFormLayout::Right, append, gap);
    layout->AttachForm(time, nGuiFormLayout::Bottom, gap);
    time->Show();
    this->refTimeButton = time;

    nGuiCategoryBrowser* browser = NewLibraryBrowser();
    layout->AttachForm(browser, nGuiFormLayout::Top, gap);
    layout->AttachForm(browser, nGuiFormLayout::Left, gap);
    layout->AttachForm(browser, nGuiFormLayout::Right, gap);
    layout->AttachWidget(browser, nGuiFormLayout::Bottom, load, gap);
    layout->AttachWidget(browser, nGuiFormLayout::Bottom, append, gap);
    browser->Show();
    this->refCatBrowser = browser;
    this->EndContent();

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

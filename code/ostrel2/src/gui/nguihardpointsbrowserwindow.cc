//------------------------------------------------------------------------------
//  nGuiHardpointsBrowserWindow
//------------------------------------------------------------------------------
#include "gui/nguihardpointsbrowserwindow.h"
#include "gui/nguicategorybrowser.h"
#include "gui/nguiformlayout.h"
#include "gui/nguigraphicsbrowserwindow.h"
#include "gui/nguihardpointslister.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguitextbutton.h"
#include "toolkit/nnodelist.h"

N_IMPLEMENT_CLASS(nGuiHardpointsBrowserWindow, "nguiclientwindow")

namespace
{
const float gap = 0.005f;
/// the joints' list takes the layout's left side up to here
const float listerWidth = 0.15f;
}

nGuiHardpointsBrowserWindow::nGuiHardpointsBrowserWindow()
{
    this->title = "Attach Object to Hardpoint - Browser";
}

nGuiHardpointsBrowserWindow::~nGuiHardpointsBrowserWindow()
{
}

//------------------------------------------------------------------------------
//  Showing and hiding
//------------------------------------------------------------------------------

void nGuiHardpointsBrowserWindow::OnShow()
{
    if (this->FrameExists())
    {
        return;
    }
    n_assert2(nGuiServer::Instance()->GetSkin(), "the browser takes its looks from the current skin");
    nGuiClientWindow::OnShow();

    nGuiFormLayout* layout = this->refFormLayout.get();
    this->BeginContent();
    nGuiTextButton* attach = NewTextButton("addButton", "Attach");
    layout->AttachForm(attach, nGuiFormLayout::Right, gap);
    layout->AttachForm(attach, nGuiFormLayout::Bottom, gap);
    attach->Show();
    this->refAttachButton = attach;

    nGuiTextButton* time = NewTextButton("TimeButton", "Reset Time");
    layout->AttachWidget(time, nGuiFormLayout::Right, attach, gap);
    layout->AttachForm(time, nGuiFormLayout::Bottom, gap);
    time->Show();
    this->refTimeButton = time;

    nGuiCategoryBrowser* browser = nGuiGraphicsBrowserWindow::NewLibraryBrowser();
    layout->AttachForm(browser, nGuiFormLayout::Top, gap);
    layout->AttachForm(browser, nGuiFormLayout::Left, listerWidth);
    layout->AttachForm(browser, nGuiFormLayout::Right, gap);
    layout->AttachWidget(browser, nGuiFormLayout::Bottom, attach, gap);
    browser->Show();
    this->refCatBrowser = browser;

    nGuiHardpointsLister* lister = nGuiNewWidget<nGuiHardpointsLister>("nguihardpointslister", "HardpointsLister");
    lister->SetDefaultBrush("list_background");
    lister->SetHighlightBrush("list_selection");
    lister->SetFont("GuiSmall");
    lister->SetSelectionEnabled(true);
    lister->SetLetterSearchEnabled(true);
    layout->AttachForm(lister, nGuiFormLayout::Top, gap);
    layout->AttachForm(lister, nGuiFormLayout::Left, gap);
    layout->AttachWidget(lister, nGuiFormLayout::Right, browser, gap);
    layout->AttachWidget(lister, nGuiFormLayout::Bottom, attach, gap);
    lister->Show();
    this->refHardpointsLister = lister;
    this->EndContent();

    this->UpdateLayout(this->rect);
}

void nGuiHardpointsBrowserWindow::OnHide()
{
    ReleaseChild(this->refCatBrowser, "the category browser dies with the window's content");
    ReleaseChild(this->refAttachButton, "the Attach button dies with the window's content");
    ReleaseChild(this->refTimeButton, "the Reset Time button dies with the window's content");
    ReleaseChild(this->refHardpointsLister, "the hardpoints list dies with the window's content");
    nGuiClientWindow::OnHide();
}

//------------------------------------------------------------------------------
//  Attaching
//------------------------------------------------------------------------------

void nGuiHardpointsBrowserWindow::Attach()
{
    const nString path = this->refCatBrowser->GetSelectedFile();
    nSkinAnimator* animator = nullptr;
    int joint = 0;
    if (!path.IsEmpty() && this->refHardpointsLister->GetSelectedHardpoint(animator, joint))
    {
        if (nNodeList* nodeList = nGuiGraphicsBrowserWindow::PreviewScenes(path))
        {
            nodeList->LoadObjectAtHardpoint(path, joint);
            nGuiGraphicsBrowserWindow::ResetTime();
        }
    }
}

void nGuiHardpointsBrowserWindow::OnEvent(const nGuiEvent& event)
{
    const nGuiWidget* from = event.GetWidget();
    if (from && this->refCatBrowser.isvalid() && this->refHardpointsLister.isvalid())
    {
        const nGuiEvent::Type type = event.GetType();
        if (nGuiEvent::ButtonUp == type)
        {
            if (from == this->refAttachButton.get_unsafe())
            {
                this->Attach();
            }
            else if (from == this->refTimeButton.get_unsafe())
            {
                nGuiGraphicsBrowserWindow::ResetTime();
            }
        }
        else if ((nGuiEvent::SelectionDblClicked == type) && (from == this->refCatBrowser.get()))
        {
            this->Attach();
        }
    }
    nGuiClientWindow::OnEvent(event);
}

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

    typedef nGuiFormLayout F;
    this->BeginContent();
    nGuiTextButton* attach = NewTextButton("addButton", "Attach");
    this->Place(attach, {{F::Right, nullptr}, {F::Bottom, nullptr}});
    nGuiTextButton* time = NewTextButton("TimeButton", "Reset Time");
    this->Place(time, {{F::Right, attach}, {F::Bottom, nullptr}});
    nGuiCategoryBrowser* browser = nGuiGraphicsBrowserWindow::NewLibraryBrowser();
    this->Place(browser,
                {{F::Top, nullptr}, {F::Left, nullptr, listerWidth}, {F::Right, nullptr}, {F::Bottom, attach}});
    nGuiHardpointsLister* lister = nGuiNewWidget<nGuiHardpointsLister>("nguihardpointslister", "HardpointsLister");
    lister->SetDefaultBrush("list_background");
    lister->SetHighlightBrush("list_selection");
    lister->SetFont("GuiSmall");
    lister->SetSelectionEnabled(true);
    lister->SetLetterSearchEnabled(true);
    this->Place(lister, {{F::Top, nullptr}, {F::Left, nullptr}, {F::Right, browser}, {F::Bottom, attach}});
    this->EndContent();
    this->refAttachButton = attach;
    this->refTimeButton = time;
    this->refCatBrowser = browser;
    this->refHardpointsLister = lister;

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

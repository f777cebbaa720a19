//------------------------------------------------------------------------------
//  nGuiHardpointsBrowserWindow
//------------------------------------------------------------------------------
#include "gui/nguihardpointsbrowserwindow.h"
#include "gui/nguicategorybrowser.h"
#include "gui/nguiformlayout.h"
#include "gui/nguihardpointslister.h"
#include "gui/nguinewwidget.h"
#include "gui/nguitextbutton.h"
#include "toolkit/nnodelist.h"

// Registers the class as a child of nguilibrarybrowserwindow.
N_IMPLEMENT_CLASS(nGuiHardpointsBrowserWindow, "nguilibrarybrowserwindow")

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

void nGuiHardpointsBrowserWindow::ShowContent()
{
    typedef nGuiFormLayout F;
    // The button is created first because the browser's and the list's placements name it.
    nGuiTextButton* attach = NewTextButton("addButton", "Attach");
    this->Place(attach, {{F::Right, nullptr}, {F::Bottom, nullptr}});
    // The browser's left side is placed with listerWidth, which leaves that strip on the left for
    // the joints' list.
    this->PlaceTimeAndBrowser(
        attach, {{F::Top, nullptr}, {F::Left, nullptr, listerWidth}, {F::Right, nullptr}, {F::Bottom, attach}});
    nGuiHardpointsLister* lister = nGuiNewWidget<nGuiHardpointsLister>("nguihardpointslister", "HardpointsLister");
    lister->SetDefaultBrush("list_background");
    lister->SetHighlightBrush("list_selection");
    lister->SetFont("GuiSmall");
    lister->SetSelectionEnabled(true);
    lister->SetLetterSearchEnabled(true);
    // refCatBrowser is read only after PlaceTimeAndBrowser has run, so the list is placed last,
    // between the left edge and the browser.
    this->Place(lister,
                {{F::Top, nullptr}, {F::Left, nullptr}, {F::Right, this->refCatBrowser.get()}, {F::Bottom, attach}});
    // The references are kept so that OnEvent can recognise the senders and OnHide can let the
    // widgets go.
    this->refAttachButton = attach;
    this->refHardpointsLister = lister;
}

void nGuiHardpointsBrowserWindow::OnHide()
{
    // Releasing the widgets here means the next ShowContent makes new ones.
    ReleaseChild(this->refAttachButton, "the Attach button dies with the window's content");
    ReleaseChild(this->refHardpointsLister, "the hardpoints list dies with the window's content");
    nGuiLibraryBrowserWindow::OnHide();
}

//------------------------------------------------------------------------------
//  Attaching
//------------------------------------------------------------------------------

void nGuiHardpointsBrowserWindow::Attach()
{
    // Both references are used without a check, so callers must check them first, as OnEvent does.
    const nString path = this->refCatBrowser->GetSelectedFile();
    nSkinAnimator* animator = nullptr;
    int joint = 0;
    // Nothing happens unless a file is selected and the list reports a selected joint. Only the
    // joint index is used; the animator it fills in is not.
    if (!path.IsEmpty() && this->refHardpointsLister->GetSelectedHardpoint(animator, joint))
    {
        if (nNodeList* nodeList = PreviewScenes(path))
        {
            // Adds the object at the joint without clearing what is already loaded, then restarts
            // the time.
            nodeList->LoadObjectAtHardpoint(path, joint);
            ResetTime();
        }
    }
}

void nGuiHardpointsBrowserWindow::OnEvent(const nGuiEvent& event)
{
    const nGuiWidget* from = event.GetWidget();
    // Both the browser and the list must be live, since Attach relies on them.
    if (from && this->refCatBrowser.isvalid() && this->refHardpointsLister.isvalid())
    {
        const nGuiEvent::Type type = event.GetType();
        if ((nGuiEvent::ButtonUp == type) && (from == this->refAttachButton.get_unsafe()))
        {
            this->Attach();
        }
        else if ((nGuiEvent::SelectionDblClicked == type) && (from == this->refCatBrowser.get()))
        {
            this->Attach();
        }
    }
    // The base class gets every event, whichever branch ran.
    nGuiLibraryBrowserWindow::OnEvent(event);
}

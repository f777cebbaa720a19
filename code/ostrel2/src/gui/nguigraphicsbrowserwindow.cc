//------------------------------------------------------------------------------
//  nGuiGraphicsBrowserWindow
//------------------------------------------------------------------------------
#include "gui/nguigraphicsbrowserwindow.h"
#include "gui/nguicategorybrowser.h"
#include "gui/nguiformlayout.h"
#include "gui/nguitextbutton.h"
#include "toolkit/nnodelist.h"

// Registers the class as a child of nguilibrarybrowserwindow.
N_IMPLEMENT_CLASS(nGuiGraphicsBrowserWindow, "nguilibrarybrowserwindow")

nGuiGraphicsBrowserWindow::nGuiGraphicsBrowserWindow()
{
    this->title = "Graphics Object Browser";
}

nGuiGraphicsBrowserWindow::~nGuiGraphicsBrowserWindow()
{
}

//------------------------------------------------------------------------------
//  Showing and hiding
//------------------------------------------------------------------------------

void nGuiGraphicsBrowserWindow::ShowContent()
{
    typedef nGuiFormLayout F;
    // Load is created before Append because Append's placement names it, and the browser's
    // placement names both buttons.
    nGuiTextButton* load = NewTextButton("LoadButton", "Load");
    this->Place(load, {{F::Right, nullptr}, {F::Bottom, nullptr}});
    nGuiTextButton* append = NewTextButton("addButton", "Append");
    this->Place(append, {{F::Right, load}, {F::Bottom, nullptr}});
    this->PlaceTimeAndBrowser(
        append, {{F::Top, nullptr}, {F::Left, nullptr}, {F::Right, nullptr}, {F::Bottom, load}, {F::Bottom, append}});
    // The references are kept so that OnEvent can recognise the senders and OnHide can let the
    // buttons go.
    this->refLoadButton = load;
    this->refAppendButton = append;
}

void nGuiGraphicsBrowserWindow::OnHide()
{
    // Releasing the buttons here means the next ShowContent makes new ones.
    ReleaseChild(this->refLoadButton, "the Load button dies with the window's content");
    ReleaseChild(this->refAppendButton, "the Append button dies with the window's content");
    nGuiLibraryBrowserWindow::OnHide();
}

//------------------------------------------------------------------------------
//  Loading
//------------------------------------------------------------------------------

void nGuiGraphicsBrowserWindow::ReplaceScene(const nString& path)
{
    // If PreviewScenes gives no node list, nothing is loaded.
    nNodeList* nodeList = PreviewScenes(path);
    if (nullptr == nodeList)
    {
        return;
    }
    // Clears everything loaded before, then loads the light stage followed by the chosen object.
    // Append, by contrast, only adds the object on top of what is there.
    nodeList->Clear();
    nodeList->LoadLightStage();
    nodeList->LoadObject(path);
    ResetTime();
}

void nGuiGraphicsBrowserWindow::OnEvent(const nGuiEvent& event)
{
    const nGuiWidget* from = event.GetWidget();
    // Needs a sender and a live category browser. The selected file is read again on every event,
    // and an empty selection makes every branch do nothing.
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
        }
        else if ((nGuiEvent::SelectionDblClicked == type) && (from == this->refCatBrowser.get()) && !path.IsEmpty())
        {
            this->ReplaceScene(path);
        }
    }
    // The base class gets every event, whichever branch ran.
    nGuiLibraryBrowserWindow::OnEvent(event);
}

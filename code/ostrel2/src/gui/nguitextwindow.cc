//------------------------------------------------------------------------------
//  nGuiTextWindow
//------------------------------------------------------------------------------
#include "gui/nguitextwindow.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "gui/nguiformlayout.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "gui/nguitextbutton.h"
#include "gui/nguitextview.h"

#include <cstdio>

N_IMPLEMENT_CLASS(nGuiTextWindow, "nguiclientwindow")

namespace
{
// Offset used for every attachment between the close button, the text view and the window's form
// edges.
const float gap = 0.005f;
/// the longest line read at once, terminator included
const int lineBufferSize = 1024;
}

nGuiTextWindow::nGuiTextWindow()
{
}

nGuiTextWindow::~nGuiTextWindow()
{
}

void nGuiTextWindow::OnShow()
{
    // A frame that already exists means an earlier show built the content, so the button and view
    // are not created a second time.
    if (this->FrameExists())
    {
        return;
    }
    nGuiServer* guiServer = nGuiServer::Instance();
    nGuiSkin* skin = guiServer->GetSkin();
    n_assert2(skin, "skin");
    nGuiClientWindow::OnShow();
    // Covers the middle of the screen, from 15% to 85% on each axis, which is 70% of its width and
    // height.
    this->SetRect(rectangle(0.15f, 0.15f, 0.85f, 0.85f));

    nGuiFormLayout* layout = this->refFormLayout.get();
    this->BeginContent();
    const vector2 buttonSize = guiServer->ComputeScreenSpaceBrushSize("button_n");
    nGuiTextButton* btn = nGuiNewWidget<nGuiTextButton>("nguitextbutton", "CloseButton");
    btn->SetText("Close");
    btn->SetFont("GuiSmall");
    btn->SetAlignment(nGuiTextLabel::Center);
    btn->SetDefaultBrush("button_n");
    btn->SetPressedBrush("button_p");
    btn->SetHighlightBrush("button_h");
    // Equal minimum and maximum sizes keep the button at the screen size of its default brush,
    // whatever the window's size.
    btn->SetMinSize(buttonSize);
    btn->SetMaxSize(buttonSize);
    btn->SetColor(skin->GetButtonTextColor());
    // Pins the button to the bottom-right corner of the form.
    layout->AttachForm(btn, nGuiFormLayout::Right, gap);
    layout->AttachForm(btn, nGuiFormLayout::Bottom, gap);
    btn->Show();
    this->refTextCloseButton = btn;

    nGuiTextView* view = nGuiNewWidget<nGuiTextView>("nguitextview", "TextView");
    view->SetDefaultBrush("list_background");
    view->SetFont("GuiDefault");
    layout->AttachForm(view, nGuiFormLayout::Top, gap);
    layout->AttachForm(view, nGuiFormLayout::Left, gap);
    layout->AttachForm(view, nGuiFormLayout::Right, gap);
    // The view's bottom edge is attached to the button rather than to the form, so the text fills
    // all the space above the button.
    layout->AttachWidget(view, nGuiFormLayout::Bottom, btn, gap);
    view->Show();
    this->refTextView = view;
    this->EndContent();

    // LoadFile reads through refTextView, so it has to follow the view's creation; the layout
    // update then places the new button and view inside the window's rect.
    this->LoadFile();
    this->UpdateLayout(this->rect);
}

void nGuiTextWindow::LoadFile()
{
    nGuiTextView* view = this->refTextView.get();
    // Everything is appended between BeginAppend and UpdateSlider; with no filename, or a file
    // that will not open, a single message line is shown in place of the text.
    view->BeginAppend();
    if (this->filename.IsEmpty())
    {
        view->AppendLine("No filename!");
    }
    else
    {
        nFile* file = nFileServer2::Instance()->NewFileObject();
        if (file->Open(this->filename, "r"))
        {
            char line[lineBufferSize];
            // Each piece GetS returns becomes one line of the view, read into a buffer of
            // lineBufferSize characters.
            while (file->GetS(line, sizeof(line)))
            {
                view->AppendLine(line);
            }
            file->Close();
        }
        else
        {
            char message[1024];
            // snprintf cuts the message at the buffer's size, so a very long filename cannot
            // overrun it.
            snprintf(message, sizeof(message), "Could not open text file '%s'!", this->filename.Get());
            view->AppendLine(message);
        }
        // The file object is released whether or not Open succeeded; Close is called only when it
        // did.
        file->Release();
    }
    view->UpdateSlider();
}

void nGuiTextWindow::OnHide()
{
    // Both children are released before the base class hides, so they go with the window's
    // content.
    ReleaseChild(this->refTextCloseButton, "the close button dies with the window's content");
    ReleaseChild(this->refTextView, "the text dies with the window's content");
    nGuiClientWindow::OnHide();
}

void nGuiTextWindow::OnEvent(const nGuiEvent& event)
{
    const nGuiWidget* from = event.GetWidget();
    // Only a button-up from the close button closes the window; every event, this one included, is
    // still passed on to the base class.
    if (from && (from == this->refTextCloseButton.get_unsafe()) && (nGuiEvent::ButtonUp == event.GetType()))
    {
        this->Close();
    }
    nGuiClientWindow::OnEvent(event);
}

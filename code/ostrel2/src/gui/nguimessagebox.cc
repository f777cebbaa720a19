//------------------------------------------------------------------------------
//  nGuiMessageBox
//------------------------------------------------------------------------------
#include "gui/nguimessagebox.h"
#include "gui/nguibutton.h"
#include "gui/nguiformlayout.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "gui/nguitextbutton.h"
#include "gui/nguitextlabel.h"

// Shows a fixed-size, movable window centred on the screen, holding a message, an optional icon,
// and Ok, Ok with Cancel, or no buttons. OnShow sets the window options and shows the base client
// window. BuildContent then creates the children and attaches them to the form layout. The size
// comes from the background brush, grown to fit the text when autoSize is set. A released Ok or
// Cancel closes the box, calls OnOk or OnCancel, and puts DialogOk or DialogCancel; OnHide
// releases every child so the next show builds them again.
N_IMPLEMENT_CLASS(nGuiMessageBox, "nguiclientwindow")

namespace
{
/// the usual gap between the box's parts
const float gap = 0.005f;
/// the icon reaches a little into the border
const vector2 iconOffset(-0.007f, -0.01f);
/// the auto size leaves room around the message
const float autoSizeFactor = 1.2f;
}

nGuiMessageBox::nGuiMessageBox() :
    okText("Ok"),
    cancelText("Cancel"),
    type(OkButton),
    autoSize(false)
{
}

nGuiMessageBox::~nGuiMessageBox()
{
}

void nGuiMessageBox::OnOk()
{
}

void nGuiMessageBox::OnCancel()
{
}

namespace
{
// Min and max size are equal so the layout cannot stretch the button, and every button uses the
// same three button brushes.
nGuiTextButton* NewButton(const char* name, const char* text, nGuiSkin* skin, const vector2& size)
{
    nGuiTextButton* btn = nGuiNewWidget<nGuiTextButton>("nguitextbutton", name);
    btn->SetText(text);
    btn->SetFont(skin->GetButtonFont());
    btn->SetAlignment(nGuiTextLabel::Center);
    btn->SetDefaultBrush("button_n");
    btn->SetPressedBrush("button_p");
    btn->SetHighlightBrush("button_h");
    btn->SetColor(skin->GetButtonTextColor());
    btn->SetMinSize(size);
    btn->SetMaxSize(size);
    return btn;
}
}

void nGuiMessageBox::BuildContent()
{
    nGuiServer* guiServer = nGuiServer::Instance();
    nGuiSkin* skin = guiServer->GetSkin();
    // This runs from OnShow after nGuiClientWindow::OnShow; the layout reference is used here
    // without a check.
    nGuiFormLayout* layout = this->refFormLayout.get();
    this->BeginContent();

    nGuiTextLabel* label = nGuiNewWidget<nGuiTextLabel>("nguitextlabel", "TextLabel");
    label->SetText(this->messageText.Get());
    label->SetFont(skin->GetWindowFont());
    label->SetColor(skin->GetTextColor());
    label->SetClipping(false);
    label->SetWordBreak(true);
    label->SetVCenter(true);
    label->SetAlignment(nGuiTextLabel::Center);
    // Only the label's top is attached here; its left, right and bottom sides are attached in the
    // branches below, depending on the icon and the type.
    layout->AttachForm(label, nGuiFormLayout::Top, 0.0f);
    this->refTextLabel = label;

    nGuiButton* icon = nullptr;
    if (!this->iconBrush.IsEmpty())
    {
        icon = nGuiNewWidget<nGuiButton>("nguibutton", "iconbutton");
        icon->SetDisabledBrush(this->iconBrush.Get());
        const vector2 iconSize = guiServer->ComputeScreenSpaceBrushSize(this->iconBrush.Get());
        icon->SetMinSize(iconSize);
        icon->SetMaxSize(iconSize);
        // disabled, so it shows the icon brush and takes no clicks
        icon->Disable();
        icon->Show();
        // The negative offsets place the icon partly over the window border.
        layout->AttachForm(icon, nGuiFormLayout::Left, iconOffset.x);
        layout->AttachForm(icon, nGuiFormLayout::Top, iconOffset.y);
        // The label starts at the icon's right edge.
        layout->AttachWidget(label, nGuiFormLayout::Left, icon, 0.0f);
        this->refIconButton = icon;
    }
    else
    {
        layout->AttachForm(label, nGuiFormLayout::Left, 0.0f);
    }

    const vector2 buttonSize = guiServer->ComputeScreenSpaceBrushSize("button_n");
    // Any type other than the three named values gets no buttons and leaves the label's right and
    // bottom edges unattached.
    if (NoButton == this->type)
    {
        layout->AttachForm(label, nGuiFormLayout::Right, gap);
        layout->AttachForm(label, nGuiFormLayout::Bottom, gap);
    }
    else if ((OkButton == this->type) || (OkCancelButtons == this->type))
    {
        nGuiTextButton* ok = NewButton("OkButton", this->okText.Get(), skin, buttonSize);
        // With an icon, Ok sits right of it. Without one, a lone Ok is centred, and Ok next to
        // Cancel goes to the left edge so that Cancel can take the right.
        if (icon)
        {
            layout->AttachWidget(ok, nGuiFormLayout::Left, icon, gap);
        }
        else if (OkButton == this->type)
        {
            layout->AttachPos(ok, nGuiFormLayout::HCenter, 0.5f);
        }
        else
        {
            layout->AttachForm(ok, nGuiFormLayout::Left, gap);
        }
        layout->AttachForm(ok, nGuiFormLayout::Bottom, gap);
        ok->Show();
        this->refOkButton = ok;
        // The label fills the space down to just above the Ok button.
        layout->AttachForm(label, nGuiFormLayout::Right, gap);
        layout->AttachWidget(label, nGuiFormLayout::Bottom, ok, gap);

        if (OkCancelButtons == this->type)
        {
            nGuiTextButton* cancel = NewButton("CancelButton", this->cancelText.Get(), skin, buttonSize);
            layout->AttachForm(cancel, nGuiFormLayout::Right, gap);
            layout->AttachForm(cancel, nGuiFormLayout::Bottom, gap);
            cancel->Show();
            this->refCancelButton = cancel;
        }
    }
    // The label is shown only after all its attachments are set.
    label->Show();
    this->EndContent();
}

void nGuiMessageBox::OnShow()
{
    if (this->FrameExists())
    {
        return;
    }
    nGuiServer* guiServer = nGuiServer::Instance();
    n_assert2(guiServer->GetSkin(), "the box takes its fonts and colours from the current skin");
    // These options are set before nGuiClientWindow::OnShow so that the frame is built with them.
    this->SetResizable(false);
    this->SetCloseButton(false);
    this->SetMovable(true);
    // A brush set before the first show is kept; only a missing one falls back to the message box
    // background.
    if (nullptr == this->GetDefaultBrush())
    {
        this->SetDefaultBrush("bgmessagebox");
    }
    nGuiClientWindow::OnShow();
    this->BuildContent();

    vector2 size = guiServer->ComputeScreenSpaceBrushSize(this->GetDefaultBrush());
    if (this->autoSize)
    {
        // With a brush of 0.4x0.2 and a text of 0.5x0.1, the extent is 0.6x0.12 and the size
        // becomes 0.6x0.2.
        const vector2 extent = this->refTextLabel->GetTextExtent() * autoSizeFactor;
        size.x = n_max(size.x, extent.x);
        size.y = n_max(size.y, extent.y);
    }
    this->SetMinSize(size);
    this->SetMaxSize(size);
    // Centred in the 0 to 1 screen space; a size of 0.6x0.2 puts the top-left at (0.2,0.4).
    const vector2 topLeft(0.5f - size.x * 0.5f, 0.5f - size.y * 0.5f);
    this->SetRect(rectangle(topLeft.x, topLeft.y, topLeft.x + size.x, topLeft.y + size.y));
    this->UpdateLayout(this->rect);
}

void nGuiMessageBox::OnHide()
{
    ReleaseChild(this->refTextLabel, "the message label dies with the box's content");
    ReleaseChild(this->refOkButton, "the Ok button dies with the box's content");
    ReleaseChild(this->refCancelButton, "the Cancel button dies with the box's content");
    ReleaseChild(this->refIconButton, "the icon dies with the box's content");
    nGuiClientWindow::OnHide();
}

void nGuiMessageBox::OnEvent(const nGuiEvent& event)
{
    nGuiWidget* from = event.GetWidget();
    // Once a close is requested, further clicks are ignored, so a quick second click does not
    // report twice.
    if (from && (nGuiEvent::ButtonUp == event.GetType()) && !this->IsCloseRequested())
    {
        if (from == this->refOkButton.get_unsafe())
        {
            // The box is closed first, so OnOk and the event's listeners already see a box that is
            // closing.
            this->Close();
            this->OnOk();
            this->PutEvent(nGuiEvent::DialogOk);
        }
        else if (from == this->refCancelButton.get_unsafe())
        {
            this->Close();
            this->OnCancel();
            this->PutEvent(nGuiEvent::DialogCancel);
        }
    }
    nGuiClientWindow::OnEvent(event);
}

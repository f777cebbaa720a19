//------------------------------------------------------------------------------
//  nGuiCheckButtonGroup2
//------------------------------------------------------------------------------
#include "gui/nguicheckbuttongroup2.h"
#include "gui/nguicheckbutton.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"

N_IMPLEMENT_CLASS(nGuiCheckButtonGroup2, "nguiformlayout")

nGuiCheckButtonGroup2::nGuiCheckButtonGroup2() :
    onButtonIndex(0),
    font("GuiSmall"),
    options(0, 16),
    tooltips(0, 16),
    refButtons(0, 16),
    spacing(0.005f),
    defaultBrushes(0, 16),
    pressedBrushes(0, 16),
    highlightBrushes(0, 16)
{
}

nGuiCheckButtonGroup2::~nGuiCheckButtonGroup2()
{
}

void nGuiCheckButtonGroup2::AddBrushes(const char* normal, const char* pressed, const char* highlight)
{
    // The three brush lists grow together, one entry per option. Once any brushes are added,
    // OnShow indexes all three lists by option number, so every option needs its own AddBrushes
    // call.
    this->defaultBrushes.Append(nString(normal));
    this->pressedBrushes.Append(nString(pressed));
    this->highlightBrushes.Append(nString(highlight));
}

void nGuiCheckButtonGroup2::ClearOptions()
{
    // The buttons already built stay as they are until the next OnShow.
    this->options.Clear();
    this->tooltips.Clear();
    this->defaultBrushes.Clear();
    this->pressedBrushes.Clear();
    this->highlightBrushes.Clear();
}

void nGuiCheckButtonGroup2::SetFont(const char* name)
{
    n_assert2(name, "an option group needs a font name");
    // The font is applied to the buttons at the next OnShow.
    this->font = name;
}

nGuiCheckButton* nGuiCheckButtonGroup2::GetButtonAt(int index) const
{
    // An index out of range gives null instead of asserting.
    if (index < 0 || index >= this->refButtons.Size())
    {
        return nullptr;
    }
    return this->refButtons[index].get_unsafe();
}

void nGuiCheckButtonGroup2::SetOnButtonIndex(int index)
{
    this->onButtonIndex = index;
    // No event is sent for a change made this way. Only a click on a button re-sends Action from
    // OnEvent.
    this->UpdateButtons();
}

void nGuiCheckButtonGroup2::UpdateButtons()
{
    for (int i = 0; i < this->refButtons.Size(); i++)
    {
        nGuiCheckButton* button = this->refButtons[i].get_unsafe();
        if (button)
        {
            // From here on, this group's OnMouseMoved sets the button's hover instead of the
            // button itself.
            button->SetMouseOverByOwner(true);
            // Only the button at onButtonIndex is on, or none when the index is out of range.
            button->SetState(i == this->onButtonIndex);
        }
    }
    if (!this->refButtons.Empty() && (this->onButtonIndex < 0 || this->onButtonIndex >= this->refButtons.Size()))
    {
        n_log_print("nGuiCheckButtonGroup2 %s: no option %d of %d, none is on\n", this->GetName(),
                    this->onButtonIndex, this->refButtons.Size());
    }
}

vector2 nGuiCheckButtonGroup2::ButtonSize() const
{
    // Every button takes the size of the first normal brush, or of button_n when the group has no
    // brushes of its own.
    const char* brush = this->defaultBrushes.Empty() ? "button_n" : this->defaultBrushes[0].Get();
    return nGuiServer::Instance()->ComputeScreenSpaceBrushSize(brush);
}

void nGuiCheckButtonGroup2::OnShow()
{
    // buttons of options dropped since the last show would still be drawn
    for (int i = this->options.Size(); i < this->refButtons.Size(); i++)
    {
        if (this->refButtons[i].isvalid())
        {
            this->refButtons[i]->Release();
        }
    }
    this->refButtons.Clear();
    nGuiWidget::OnShow();
    // With no options, the group keeps its previous size limits and registers for no events.
    if (this->options.Empty())
    {
        n_log_print("nGuiCheckButtonGroup2 %s: no options, no buttons\n", this->GetName());
        return;
    }
    nGuiServer* gui = nGuiServer::Instance();
    nGuiSkin* skin = gui->GetSkin();
    n_assert2(skin, "an option group takes its text colour from the current skin");

    const int n = this->options.Size();
    const vector2 size = this->ButtonSize();
    // Three options with buttons 0.1 wide give 2*0.005 + 3*0.1 = 0.31 across, by one button high.
    // Min and max are equal, so the layout cannot stretch the row.
    const vector2 groupSize(float(n - 1) * this->spacing + float(n) * size.x, size.y);
    this->SetMinSize(groupSize);
    this->SetMaxSize(groupSize);

    const bool ownBrushes = !this->defaultBrushes.Empty();
    nKernelServer* ks = nKernelServer::Instance();
    ks->PushCwd(this);
    nGuiCheckButton* previous = nullptr;
    for (int i = 0; i < n; i++)
    {
        nString name;
        name.Format("Button%d", i);
        nGuiCheckButton* button = nGuiNewWidget<nGuiCheckButton>("nguicheckbutton", name.Get());
        button->SetDefaultBrush(ownBrushes ? this->defaultBrushes[i].Get() : "button_n");
        button->SetPressedBrush(ownBrushes ? this->pressedBrushes[i].Get() : "button_p");
        button->SetHighlightBrush(ownBrushes ? this->highlightBrushes[i].Get() : "button_h");
        // Once any tooltip is set, there must be one for every option, because they are indexed by
        // option number.
        if (!this->tooltips.Empty())
        {
            button->SetTooltip(this->tooltips[i].Get());
        }
        button->SetMinSize(size);
        button->SetMaxSize(size);
        button->SetText(this->options[i].Get());
        button->SetFont(this->font.Get());
        button->SetAlignment(nGuiTextLabel::Center);
        button->SetColor(skin->GetButtonTextColor());
        if (previous)
        {
            // Each button hangs off its left neighbour at the spacing, so the row runs left to
            // right in option order.
            this->AttachWidget(button, Left, previous, this->spacing);
        }
        else
        {
            this->AttachForm(button, Left, 0.0f);
        }
        this->AttachForm(button, Top, 0.0f);
        button->Show();
        // The position in refButtons equals the option index, which OnEvent relies on to map a
        // clicked button to its option.
        this->refButtons.Append(nRef<nGuiCheckButton>(button));
        previous = button;
    }
    ks->PopCwd();
    // The new buttons take onButtonIndex and hand their hover over to this group.
    this->UpdateButtons();
    // Events are listened to only after the buttons exist, and OnHide stops listening.
    gui->RegisterEventListener(this);
}

void nGuiCheckButtonGroup2::OnHide()
{
    nGuiServer::Instance()->UnregisterEventListener(this);
    // The buttons are not released on hide.
    this->ClearAttachments();
    nGuiWidget::OnHide();
}

bool nGuiCheckButtonGroup2::OnMouseMoved(const vector2& mousePos)
{
    for (int i = 0; i < this->refButtons.Size(); i++)
    {
        nGuiCheckButton* button = this->refButtons[i].get_unsafe();
        if (button)
        {
            // Each button's hover comes from its own rectangle.
            button->SetMouseOver(button->Inside(mousePos));
        }
    }
    nGuiWidget::OnMouseMoved(mousePos);
    // Returns true whatever the mouse position.
    return true;
}

void nGuiCheckButtonGroup2::OnEvent(const nGuiEvent& event)
{
    if (nGuiEvent::Action == event.GetType())
    {
        for (int i = 0; i < this->refButtons.Size(); i++)
        {
            // A clicked check button has already flipped its own state. On its Action,
            // UpdateButtons makes all the states agree with the index again, so a click on the
            // option that is already on leaves it on. The group then sends Action as its own
            // event.
            if (event.GetWidget() && (this->refButtons[i].get_unsafe() == event.GetWidget()))
            {
                this->onButtonIndex = i;
                this->UpdateButtons();
                this->PutEvent(nGuiEvent::Action);
                break;
            }
        }
    }
    // Every event, handled here or not, goes on to the form layout.
    nGuiFormLayout::OnEvent(event);
}

//------------------------------------------------------------------------------
//  nGuiScrollButtonList
//------------------------------------------------------------------------------
#include "gui/nguiscrollbuttonlist.h"
#include "gui/nguibutton.h"
#include "gui/nguicheckbutton.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"

// The list derives from nguicheckbuttongroup2, which keeps the selected index and the option
// arrays used below.
N_IMPLEMENT_CLASS(nGuiScrollButtonList, "nguicheckbuttongroup2")

nGuiScrollButtonList::nGuiScrollButtonList() :
    horizontal(false),
    visibleCount(5),
    firstVisible(0),
    scrollStep(1),
    withScrollButtons(true),
    noSelection(false),
    // buttons at their brush's size unless the owner says otherwise
    buttonSizeFactors(1.0f, 1.0f),
    fillerButtons(0, 8),
    slotOffsets(0, 8),
    buttonTexts(0, 16),
    live(false)
{
}

nGuiScrollButtonList::~nGuiScrollButtonList()
{
}

// A count below 1 is logged and ignored. After a valid change firstVisible is clamped again,
// because its upper limit depends on visibleCount.
void nGuiScrollButtonList::SetVisibleCount(int n)
{
    if (n < 1)
    {
        n_log_print("nGuiScrollButtonList::SetVisibleCount(): '%s' keeps %d slots, %d is less than one\n",
                    this->GetName(), this->visibleCount, n);
        return;
    }
    this->visibleCount = n;
    this->SetFirstVisible(this->firstVisible);
}

void nGuiScrollButtonList::SetScrollStep(int n)
{
    if (n < 1)
    {
        n_log_print("nGuiScrollButtonList::SetScrollStep(): '%s' keeps a step of %d, %d is less than one\n",
                    this->GetName(), this->scrollStep, n);
        return;
    }
    this->scrollStep = n;
}

int nGuiScrollButtonList::MaxFirstVisible() const
{
    // With 12 options and 5 slots the last first index is 7; with 3 options it is 0, since fewer
    // options than slots leave nothing to scroll.
    return n_max(0, this->options.Size() - this->visibleCount);
}

void nGuiScrollButtonList::SetFirstVisible(int i)
{
    this->firstVisible = n_clamp(i, 0, this->MaxFirstVisible());
}

void nGuiScrollButtonList::SetButtonSizeFactors(float w, float h)
{
    this->buttonSizeFactors.Set(w, h);
}

void nGuiScrollButtonList::SetForwardBrushes(const char* normal, const char* highlight, const char* pressed)
{
    // Index 0 is normal, 1 highlight and 2 pressed; null becomes an empty string, which NewArrow
    // replaces with button_n, button_h or button_p.
    this->forwardBrushes[0] = normal ? normal : "";
    this->forwardBrushes[1] = highlight ? highlight : "";
    this->forwardBrushes[2] = pressed ? pressed : "";
}

void nGuiScrollButtonList::SetBackwardBrushes(const char* normal, const char* highlight, const char* pressed)
{
    this->backwardBrushes[0] = normal ? normal : "";
    this->backwardBrushes[1] = highlight ? highlight : "";
    this->backwardBrushes[2] = pressed ? pressed : "";
}

float nGuiScrollButtonList::SlotOffset(int slot) const
{
    // Slots beyond the offsets list get no offset across the list.
    return (slot < this->slotOffsets.Size()) ? this->slotOffsets[slot] : 0.0f;
}

void nGuiScrollButtonList::SetOnButtonIndex(int index)
{
    // An explicit selection ends the no-selection state, so UpdateButtons shows it again.
    this->noSelection = false;
    nGuiCheckButtonGroup2::SetOnButtonIndex(index);
}

void nGuiScrollButtonList::UpdateButtons()
{
    for (int i = 0; i < this->refButtons.Size(); i++)
    {
        nGuiCheckButton* button = this->refButtons[i].get_unsafe();
        if (button)
        {
            button->SetMouseOverByOwner(true);
            // Compares the button's position in refButtons with onButtonIndex; while noSelection
            // is set, every button is shown off.
            button->SetState(!this->noSelection && (i == this->onButtonIndex));
        }
    }
}

//------------------------------------------------------------------------------
//  Building
//------------------------------------------------------------------------------

nGuiButton* nGuiScrollButtonList::NewArrow(const char* name, const nString* brushes)
{
    nGuiButton* btn = nGuiNewWidget<nGuiButton>("nguibutton", name);
    btn->SetDefaultBrush(brushes[0].IsEmpty() ? "button_n" : brushes[0].Get());
    btn->SetHighlightBrush(brushes[1].IsEmpty() ? "button_h" : brushes[1].Get());
    btn->SetPressedBrush(brushes[2].IsEmpty() ? "button_p" : brushes[2].Get());
    // Both arrows are sized from the forward normal brush, so they always match; equal minimum and
    // maximum sizes fix that size.
    const char* sizeBrush = this->forwardBrushes[0].IsEmpty() ? "button_n" : this->forwardBrushes[0].Get();
    const vector2 size = nGuiServer::Instance()->ComputeScreenSpaceBrushSize(sizeBrush);
    btn->SetMinSize(size);
    btn->SetMaxSize(size);
    btn->Show();
    return btn;
}

void nGuiScrollButtonList::BuildSlots()
{
    // Each rebuild drops all attachments and releases every slot and filler button; the arrow
    // buttons are kept and attached again.
    this->ClearAttachments();
    for (int i = 0; i < this->refButtons.Size(); i++)
    {
        if (this->refButtons[i].isvalid())
        {
            this->refButtons[i]->Release();
        }
    }
    this->refButtons.Clear();
    for (int i = 0; i < this->fillerButtons.Size(); i++)
    {
        if (this->fillerButtons[i].isvalid())
        {
            this->fillerButtons[i]->Release();
        }
    }
    this->fillerButtons.Clear();
    // Clamped again because the option list may have changed since the last build.
    this->SetFirstVisible(this->firstVisible);

    nGuiSkin* skin = nGuiServer::Instance()->GetSkin();
    const vector2 brushSize = this->ButtonSize();
    const vector2 size(brushSize.x * this->buttonSizeFactors.x, brushSize.y * this->buttonSizeFactors.y);
    const Edge lead = this->LeadingEdge();
    const Edge cross = this->CrossEdge();
    // Per-option brushes are used once defaultBrushes has entries and are indexed by option index,
    // as are tooltips and texts, so each array needs an entry for every option.
    const bool ownBrushes = !this->defaultBrushes.Empty();

    nKernelServer* ks = nKernelServer::Instance();
    // With the list as the current node, the new buttons are created as its children.
    ks->PushCwd(this);
    nGuiWidget* previous = nullptr;
    if (this->refForwardButton.isvalid())
    {
        this->AttachForm(this->refForwardButton.get(), cross, 0.0f);
        this->AttachForm(this->refForwardButton.get(), lead, 0.0f);
        previous = this->refForwardButton.get();
    }
    // Option buttons fill the first slots and fillers the rest: with 7 options, firstVisible 5 and
    // 5 slots there are 2 option buttons, Button5 and Button6, and fillers EmptyButton0 to
    // EmptyButton2.
    const int numOptionSlots = n_min(this->visibleCount, this->options.Size() - this->firstVisible);
    for (int slot = 0; slot < this->visibleCount; slot++)
    {
        nGuiButton* filler = nullptr;
        nGuiWidget* btn = nullptr;
        nString name;
        if (slot < numOptionSlots)
        {
            const int i = this->firstVisible + slot;
            name.Format("Button%d", i);
            nGuiCheckButton* option = nGuiNewWidget<nGuiCheckButton>("nguicheckbutton", name.Get());
            option->SetDefaultBrush(ownBrushes ? this->defaultBrushes[i].Get() : "button_n");
            option->SetPressedBrush(ownBrushes ? this->pressedBrushes[i].Get() : "button_p");
            option->SetHighlightBrush(ownBrushes ? this->highlightBrushes[i].Get() : "button_h");
            if (!this->tooltips.Empty())
            {
                option->SetTooltip(this->tooltips[i].Get());
            }
            if (!this->buttonTexts.Empty())
            {
                option->SetText(this->buttonTexts[i].Get());
            }
            option->SetFont(this->font.Get());
            option->SetAlignment(nGuiTextLabel::Center);
            option->SetColor(skin->GetButtonTextColor());
            this->refButtons.Append(nRef<nGuiCheckButton>(option));
            btn = option;
        }
        else
        {
            name.Format("EmptyButton%d", slot - numOptionSlots);
            filler = nGuiNewWidget<nGuiButton>("nguibutton", name.Get());
            const bool own = !this->emptySlotBrush.IsEmpty();
            filler->SetDefaultBrush(own ? this->emptySlotBrush.Get() : "button_n");
            filler->SetPressedBrush(own ? this->emptySlotBrush.Get() : "button_p");
            filler->SetHighlightBrush(own ? this->emptySlotBrush.Get() : "button_h");
            this->fillerButtons.Append(nRef<nGuiButton>(filler));
            btn = filler;
        }
        btn->SetMinSize(size);
        btn->SetMaxSize(size);
        // Every slot is attached to the cross edge at its own offset, and along the leading edge
        // it follows the previous widget, or the list edge if there is none.
        this->AttachForm(btn, cross, this->SlotOffset(slot));
        if (previous)
        {
            this->AttachWidget(btn, lead, previous, this->spacing);
        }
        else
        {
            this->AttachForm(btn, lead, this->spacing);
        }
        btn->Show();
        previous = btn;
    }
    // The backward arrow is created on the first build and reused afterwards; it is attached after
    // the last slot.
    if (this->withScrollButtons && !this->refBackwardButton.isvalid())
    {
        this->refBackwardButton = this->NewArrow("backwardBtn", this->backwardBrushes);
    }
    if (this->refBackwardButton.isvalid())
    {
        this->AttachForm(this->refBackwardButton.get(), cross, 0.0f);
        if (previous)
        {
            this->AttachWidget(this->refBackwardButton.get(), lead, previous, this->spacing);
        }
    }
    ks->PopCwd();
    // The layout is applied at once so the new buttons take their places in the current rectangle.
    this->UpdateLayout(this->rect);
}

//------------------------------------------------------------------------------
//  Showing, hiding and moving
//------------------------------------------------------------------------------

void nGuiScrollButtonList::OnShow()
{
    // While live, a repeated show keeps the existing buttons.
    if (this->live)
    {
        return;
    }
    nGuiWidget::OnShow();
    // With no options nothing is built, live stays false and the list is not registered for
    // events.
    if (this->options.Empty())
    {
        n_log_print("nGuiScrollButtonList %s: no options, no buttons\n", this->GetName());
        return;
    }
    nGuiServer* guiServer = nGuiServer::Instance();
    n_assert2(guiServer->GetSkin(), "the list takes its text colour from the current skin");

    const vector2 brushSize = this->ButtonSize();
    const vector2 button(brushSize.x * this->buttonSizeFactors.x, brushSize.y * this->buttonSizeFactors.y);
    const char* arrowBrush = this->forwardBrushes[0].IsEmpty() ? "button_n" : this->forwardBrushes[0].Get();
    const vector2 arrow = guiServer->ComputeScreenSpaceBrushSize(arrowBrush);
    const float n = float(this->visibleCount);
    const float buttonAlong = this->horizontal ? button.x : button.y;
    const float arrowAlong = this->withScrollButtons ? 2.0f * (this->horizontal ? arrow.x : arrow.y) : 0.0f;
    // Length along the list: visibleCount buttons, one more spacing than buttons, and two arrows.
    // Vertical, 5 buttons 0.05 high, spacing 0.01, arrows 0.03: 6*0.01 + 5*0.05 + 0.06 = 0.37.
    const float along = (n + 1.0f) * this->spacing + n * buttonAlong + arrowAlong;
    const vector2 size = this->horizontal ? vector2(along, button.y) : vector2(button.x, along);
    this->SetMinSize(size);
    this->SetMaxSize(size);

    // The forward arrow is created only once and made a child of the list, like the slot buttons.
    if (this->withScrollButtons && !this->refForwardButton.isvalid())
    {
        nKernelServer::Instance()->PushCwd(this);
        this->refForwardButton = this->NewArrow("fowardBtn", this->forwardBrushes);
        nKernelServer::Instance()->PopCwd();
    }
    this->BuildSlots();
    this->UpdateButtons();
    // Registration lets OnEvent see Action events from the arrow and slot buttons, which are
    // separate widgets.
    guiServer->RegisterEventListener(this);
    this->live = true;
}

void nGuiScrollButtonList::OnHide()
{
    // With live cleared, events are ignored and the next OnShow builds the list again.
    this->live = false;
    nGuiCheckButtonGroup2::OnHide();
}

void nGuiScrollButtonList::OnEvent(const nGuiEvent& event)
{
    nGuiWidget* from = event.GetWidget();
    if (this->live && from && (nGuiEvent::Action == event.GetType()))
    {
        const int maxFirst = this->MaxFirstVisible();
        int first = this->firstVisible;
        bool moved = false;
        if (from == this->refForwardButton.get_unsafe())
        {
            // Forward moves by scrollStep but stops at the last first index and wraps to 0 from
            // there: with maximum 7 and step 3, 0 goes to 3, 6, 7 and then 0.
            first = (first >= maxFirst) ? 0 : n_min(first + this->scrollStep, maxFirst);
            moved = true;
        }
        else if (from == this->refBackwardButton.get_unsafe())
        {
            // Backward mirrors this, wrapping from 0 to the maximum: 7 goes to 4, 1, 0 and then 7.
            first = (first <= 0) ? maxFirst : n_max(first - this->scrollStep, 0);
            moved = true;
        }
        if (moved)
        {
            this->noSelection = false;
            this->firstVisible = first;
            this->BuildSlots();
            this->UpdateButtons();
            // Scrolling changes which options are shown, so the list reports its own Action event.
            this->PutEvent(nGuiEvent::Action);
        }
        else
        {
            // A click on any slot button ends the no-selection state; the base class records which
            // one.
            for (int i = 0; i < this->refButtons.Size(); i++)
            {
                if (this->refButtons[i].get_unsafe() == from)
                {
                    this->noSelection = false;
                    break;
                }
            }
        }
    }
    // The base group handles every event, including arrow clicks.
    nGuiCheckButtonGroup2::OnEvent(event);
}

//------------------------------------------------------------------------------
//  nGuiCheckButtonGroup
//------------------------------------------------------------------------------
#include "gui/nguicheckbuttongroup.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS_CMDS(nGuiCheckButtonGroup, "nguicheckbutton")

nGuiCheckButtonGroup::nGuiCheckButtonGroup() :
    checkButtonClass(nKernelServer::Instance()->FindClass("nguicheckbutton"))
{
}

nGuiCheckButtonGroup::~nGuiCheckButtonGroup()
{
}

nGuiCheckButton* nGuiCheckButtonGroup::NextButton(nGuiCheckButton* button) const
{
    // The search starts after the given button, or at the first child when it is null. It returns
    // the next sibling that IsA reports as a check button and skips other children. If the class
    // lookup failed, every search finds nothing.
    for (nRoot* cur = button ? button->GetSucc() : this->GetHead(); cur; cur = cur->GetSucc())
    {
        if (this->checkButtonClass && cur->IsA(this->checkButtonClass))
        {
            return static_cast<nGuiCheckButton*>(cur);
        }
    }
    return nullptr;
}

nGuiCheckButton* nGuiCheckButtonGroup::FirstButton() const
{
    return this->NextButton(nullptr);
}

bool nGuiCheckButtonGroup::Render()
{
    // The check button's own Render is skipped, so the group draws no check button look of its
    // own.
    return nGuiWidget::Render();
}

bool nGuiCheckButtonGroup::OnMouseMoved(const vector2& mousePos)
{
    bool any = false;
    for (nGuiCheckButton* b = this->FirstButton(); b; b = this->NextButton(b))
    {
        // Every button gets the move, even after one returns true, so each one updates its own
        // hover.
        if (b->OnMouseMoved(mousePos))
        {
            any = true;
        }
    }
    return any;
}

bool nGuiCheckButtonGroup::Inside(const vector2& p)
{
    // The group's area is the union of its buttons' areas, not its own rectangle. A hidden group
    // contains no point.
    if (!this->shown)
    {
        return false;
    }
    for (nGuiCheckButton* b = this->FirstButton(); b; b = this->NextButton(b))
    {
        if (b->Inside(p))
        {
            return true;
        }
    }
    return false;
}

bool nGuiCheckButtonGroup::OnButtonDown(const vector2& /*mousePos*/)
{
    bool hit = false;
    for (nGuiCheckButton* b = this->FirstButton(); b; b = this->NextButton(b))
    {
        // This first pass only looks for a hit, so a click outside all the buttons changes no
        // state.
        hit = hit || b->GetMouseOver();
    }
    if (!hit)
    {
        return false;
    }
    for (nGuiCheckButton* b = this->FirstButton(); b; b = this->NextButton(b))
    {
        // Hovered buttons turn on and fire their action, and the rest turn off. If two buttons
        // overlap under the mouse, both turn on.
        if (b->GetMouseOver())
        {
            b->SetState(true);
            b->OnAction();
        }
        else
        {
            b->SetState(false);
        }
    }
    // The group's own action comes after every button has its new state.
    this->OnAction();
    return true;
}

void nGuiCheckButtonGroup::SetOnButtonIndex(int index)
{
    bool found = false;
    int i = 0;
    for (nGuiCheckButton* b = this->FirstButton(); b; b = this->NextButton(b), i++)
    {
        b->SetState(i == index);
        // The index counts only check button children, in child order. With 3 buttons, index 3
        // turns all three off and then ends in the fatal error.
        found = found || (i == index);
    }
    if (!found)
    {
        n_fatal_error("nGuiCheckButtonGroup: invalid check button index %d!", index);
    }
}

int nGuiCheckButtonGroup::GetOnButtonIndex()
{
    int i = 0;
    for (nGuiCheckButton* b = this->FirstButton(); b; b = this->NextButton(b), i++)
    {
        if (b->GetState())
        {
            return i;
        }
    }
    // With several buttons on, the first one's index comes back; with none on, -1.
    return -1;
}

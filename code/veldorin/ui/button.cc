//------------------------------------------------------------------------------
//  ui/button.cc
//------------------------------------------------------------------------------
#include "ui/button.h"

VL_IMPLEMENT_FACTORY(UI::Button, UI::Control)

namespace
{
/// the names of the state nodes, in State order
const char* const StateNodeNames[] = {"normal", "pressed", "mouseover", "disabled"};
}

namespace UI
{
Button::Button() :
    mouseOver(false),
    pressed(false)
{
}

Button::~Button()
{
}

void Button::OnCreate(Element* parentElement)
{
    Control::OnCreate(parentElement);
    // When the attribute cannot be read, the name is cleared. The button can still be clicked; it
    // simply raises no event.
    if (!ReadStringAttr(this->gfxNode, "plGuiEvent", this->eventName))
    {
        // such a button raises nothing
        this->eventName.Clear();
    }
    for (int i = 0; i < NumStates; i++)
    {
        // The dynamic_cast yields null for a missing child or for a child that is not a transform
        // node. That state is then left invalid and skipped during rendering.
        this->stateNodes[i] = dynamic_cast<nTransformNode*>(this->gfxNode->Find(StateNodeNames[i]));
    }
}

bool Button::OnMouseMove(const vector2& mousePos)
{
    // The mouseOver flag is recomputed on every move and is always false while the button is
    // hidden or disabled.
    this->mouseOver = this->visible && this->enabled && this->Inside(mousePos);
    return false;
}

bool Button::OnLeftButtonDown(const vector2& mousePos)
{
    if (this->visible && this->enabled)
    {
        // While the button is hidden or disabled, a left press leaves the pressed flag as it was.
        this->pressed = this->Inside(mousePos);
    }
    // the press stays for sinks below
    return false;
}

bool Button::OnLeftButtonUp(const vector2& mousePos)
{
    bool clicked = false;
    // A click needs the press to have started inside the button and the release to happen inside
    // it too.
    if (this->visible && this->enabled && this->Inside(mousePos) && this->pressed)
    {
        if (this->eventName.IsValid())
        {
            this->PutEvent(this->eventName);
        }
        // The click counts as consumed even when the button has no event to raise.
        clicked = true;
    }
    // The pressed flag is cleared on every release, so releasing outside the button drops the
    // pending click.
    this->pressed = false;
    return clicked;
}

bool Button::OnRightButtonDown(const vector2& /*mousePos*/)
{
    // The right press is consumed only when it actually cancels a pending left press.
    if (this->pressed)
    {
        this->pressed = false;
        return true;
    }
    return false;
}

void Button::ActivateStateNode(State s)
{
    if (this->stateNodes[s].isvalid())
    {
        this->stateNodes[s]->SetActive(true);
    }
}

void Button::OnRender()
{
    // All state nodes are switched off first, so at most one is active after this method, and none
    // while the button is hidden.
    for (int i = 0; i < NumStates; i++)
    {
        if (this->stateNodes[i].isvalid())
        {
            this->stateNodes[i]->SetActive(false);
        }
    }
    if (!this->visible)
    {
        return;
    }
    if (!this->enabled)
    {
        this->ActivateStateNode(Disabled);
    }
    else if (!this->mouseOver)
    {
        this->ActivateStateNode(Normal);
    }
    else
    {
        // Pressed shows only while the mouse is still over the button. After pressing and dragging
        // out, mouseOver is false and Normal shows, even though the click is still pending.
        this->ActivateStateNode(this->pressed ? Pressed : MouseOver);
    }
}
}

//------------------------------------------------------------------------------
//  nGuiCheckButton
//------------------------------------------------------------------------------
#include "gui/nguicheckbutton.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS_CMDS(nGuiCheckButton, "nguitextlabel")

nGuiCheckButton::nGuiCheckButton() :
    state(false),
    mouseOverByOwner(false)
{
}

nGuiCheckButton::~nGuiCheckButton()
{
}

bool nGuiCheckButton::OnMouseMoved(const vector2& mousePos)
{
    // When an owner sets the hover flag, as nGuiCheckButtonGroup2 does, this button's own test is
    // skipped. Otherwise a modal window in the way keeps the hover off.
    if (!this->mouseOverByOwner)
    {
        this->mouseOver = !this->IsBlockedByModalWindow() && this->Inside(mousePos);
    }
    return nGuiWidget::OnMouseMoved(mousePos);
}

bool nGuiCheckButton::OnButtonDown(const vector2& mousePos)
{
    // Only the hover flag decides whether the click is taken.
    if (!this->mouseOver)
    {
        return false;
    }
    // the action before the sound and the ButtonDown event; the window's
    // focus plays no part
    this->state = !this->state;
    this->OnAction();
    nGuiServer::Instance()->PlaySound("ButtonClick");
    nGuiWidget::OnButtonDown(mousePos);
    return true;
}

bool nGuiCheckButton::Render()
{
    if (!this->shown)
    {
        return false;
    }
    // The check state doubles as the pressed look and is also passed to the text.
    this->DrawButtonBrush(this->ButtonBrush(this->state, this->mouseOver));
    this->RenderText(this->state);
    return true;
}

//------------------------------------------------------------------------------
//  nGuiButtonState
//------------------------------------------------------------------------------
#include "gui/nguibuttonstate.h"
#include "gui/nguiserver.h"
#include "gui/nguiwidget.h"
#include "gui/nguiwindow.h"

nGuiButtonState::nGuiButtonState() :
    hover(false),
    pressed(false)
{
}

void nGuiButtonState::Frame(nGuiWidget* button)
{
    // A modal window in the way clears both flags, even while the mouse is over the button.
    if (button->IsBlockedByModalWindow())
    {
        this->hover = false;
        this->pressed = false;
    }
    else if (button->Inside(nGuiServer::Instance()->GetMousePos()))
    {
        this->hover = true;
    }
    else if (!button->IsSticky())
    {
        // Only a button that is not sticky lets go when the mouse leaves. A sticky one keeps its
        // press and hover, so a drag can run ahead of it.
        this->hover = false;
        this->pressed = false;
    }
}

bool nGuiButtonState::ButtonDown(nGuiWidget* button, const vector2& mousePos)
{
    nGuiWindow* owner = button->GetOwnerWindow();
    // A press counts only inside the button and only when it has an owner window with focus.
    // Otherwise false is returned and no flag changes.
    if (!button->Inside(mousePos) || !owner || !owner->HasFocus())
    {
        return false;
    }
    this->hover = true;
    this->pressed = true;
    nGuiServer::Instance()->PlaySound("ButtonClick");
    // The call is qualified, so the button's own OnButtonDown override, which led here, is not
    // entered again.
    button->nGuiWidget::OnButtonDown(mousePos);
    return true;
}

void nGuiButtonState::ButtonUp(nGuiWidget* button, const vector2& mousePos)
{
    // where the button was released does not matter: Frame() let go of
    // the press when the mouse left a button that is not sticky
    if (this->pressed)
    {
        this->hover = false;
        this->pressed = false;
        button->nGuiWidget::OnButtonUp(mousePos);
        // The action fires only for a press that began on this button, and after the ButtonUp
        // handling.
        button->OnAction();
    }
}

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
        this->hover = false;
        this->pressed = false;
    }
}

bool nGuiButtonState::Press(nGuiWidget* button, const vector2& mousePos)
{
    nGuiWindow* owner = button->GetOwnerWindow();
    if (!button->Inside(mousePos) || !owner || !owner->HasFocus())
    {
        return false;
    }
    this->hover = true;
    this->pressed = true;
    return true;
}

bool nGuiButtonState::Release()
{
    if (!this->pressed)
    {
        return false;
    }
    this->hover = false;
    this->pressed = false;
    return true;
}

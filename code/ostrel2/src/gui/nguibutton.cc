//------------------------------------------------------------------------------
//  nGuiButton
//------------------------------------------------------------------------------
#include "gui/nguibutton.h"
#include "gui/nguiserver.h"
#include "gui/nguiwindow.h"
#include "kernel/nkernelserver.h"

#include <cmath>

N_IMPLEMENT_CLASS(nGuiButton, "nguiwidget")

nGuiButton::nGuiButton() :
    highlighted(false),
    pressed(false)
{
}

nGuiButton::~nGuiButton()
{
}

void nGuiButton::OnFrame()
{
    if (this->IsBlockedByModalWindow())
    {
        this->highlighted = false;
        this->pressed = false;
    }
    else if (this->Inside(nGuiServer::Instance()->GetMousePos()))
    {
        this->highlighted = true;
    }
    else if (!this->sticky)
    {
        this->highlighted = false;
        this->pressed = false;
    }
    nGuiWidget::OnFrame();
}

bool nGuiButton::OnButtonDown(const vector2& mousePos)
{
    nGuiWindow* owner = this->GetOwnerWindow();
    if (!this->Inside(mousePos) || !owner || !owner->HasFocus())
    {
        return false;
    }
    this->highlighted = true;
    this->pressed = true;
    nGuiServer::Instance()->PlaySound("ButtonClick");
    nGuiWidget::OnButtonDown(mousePos);
    return true;
}

bool nGuiButton::OnButtonUp(const vector2& mousePos)
{
    // where the button was released does not matter: OnFrame let go of
    // the press when the mouse left a button that is not sticky
    if (this->pressed)
    {
        this->highlighted = false;
        this->pressed = false;
        nGuiWidget::OnButtonUp(mousePos);
        this->OnAction();
    }
    return true;
}

nGuiBrush& nGuiButton::CurrentBrush()
{
    if (!this->IsEnabled())
    {
        return this->disabledBrush;
    }
    if (this->pressed)
    {
        return this->pressedBrush;
    }
    if (this->highlighted ||
        (this->blinking && (fmod(nGuiServer::Instance()->GetTime(), this->blinkRate) > (this->blinkRate * 0.5))))
    {
        return this->highlightBrush;
    }
    return this->defaultBrush;
}

bool nGuiButton::Render()
{
    if (!this->shown)
    {
        return false;
    }
    nGuiBrush& brush = this->CurrentBrush();
    if (brush.FindGuiResource())
    {
        nGuiServer::Instance()->DrawBrush(this->GetScreenSpaceRect(), brush);
    }
    return true;
}

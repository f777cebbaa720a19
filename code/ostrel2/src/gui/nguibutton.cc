//------------------------------------------------------------------------------
//  nGuiButton
//------------------------------------------------------------------------------
#include "gui/nguibutton.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nGuiButton, "nguiwidget")

nGuiButton::nGuiButton()
{
}

nGuiButton::~nGuiButton()
{
}

void nGuiButton::OnFrame()
{
    this->state.Frame(this);
    nGuiWidget::OnFrame();
}

bool nGuiButton::OnButtonDown(const vector2& mousePos)
{
    if (!this->state.Press(this, mousePos))
    {
        return false;
    }
    nGuiServer::Instance()->PlaySound("ButtonClick");
    nGuiWidget::OnButtonDown(mousePos);
    return true;
}

bool nGuiButton::OnButtonUp(const vector2& mousePos)
{
    if (this->state.Release())
    {
        nGuiWidget::OnButtonUp(mousePos);
        this->OnAction();
    }
    return true;
}

bool nGuiButton::Render()
{
    if (!this->shown)
    {
        return false;
    }
    this->DrawButtonBrush(this->ButtonBrush(this->state.IsPressed(), this->state.IsHover()));
    return true;
}

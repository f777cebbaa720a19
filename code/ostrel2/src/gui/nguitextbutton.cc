//------------------------------------------------------------------------------
//  nGuiTextButton
//------------------------------------------------------------------------------
#include "gui/nguitextbutton.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nGuiTextButton, "nguitextlabel")

nGuiTextButton::nGuiTextButton()
{
}

nGuiTextButton::~nGuiTextButton()
{
}

void nGuiTextButton::OnFrame()
{
    this->state.Frame(this);
    nGuiWidget::OnFrame();
}

bool nGuiTextButton::OnButtonDown(const vector2& mousePos)
{
    if (!this->state.Press(this, mousePos))
    {
        return false;
    }
    nGuiServer::Instance()->PlaySound("ButtonClick");
    nGuiWidget::OnButtonDown(mousePos);
    return true;
}

bool nGuiTextButton::OnButtonUp(const vector2& mousePos)
{
    if (this->state.Release())
    {
        nGuiWidget::OnButtonUp(mousePos);
        this->OnAction();
    }
    return true;
}

bool nGuiTextButton::Render()
{
    if (!this->shown)
    {
        return false;
    }
    this->DrawButtonBrush(this->ButtonBrush(this->state.IsPressed(), this->state.IsHover()));
    this->RenderText(this->state.IsPressed());
    return true;
}

//------------------------------------------------------------------------------
//  nGuiButton
//------------------------------------------------------------------------------
#include "gui/nguibutton.h"
#include "kernel/nkernelserver.h"

// The press and hover flags are brought up to date from the mouse and any modal window first, then
// the base widget's frame step runs.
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
    return this->state.ButtonDown(this, mousePos);
}

bool nGuiButton::OnButtonUp(const vector2& mousePos)
{
    this->state.ButtonUp(this, mousePos);
    // The release counts as handled even when this button was never pressed, unlike a press, which
    // counts only when the state accepts it.
    return true;
}

bool nGuiButton::Render()
{
    if (!this->shown)
    {
        return false;
    }
    // The brush follows both flags kept by the shared state.
    this->DrawButtonBrush(this->ButtonBrush(this->state.IsPressed(), this->state.IsHover()));
    return true;
}

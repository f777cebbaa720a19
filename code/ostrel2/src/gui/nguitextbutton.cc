//------------------------------------------------------------------------------
//  nGuiTextButton
//------------------------------------------------------------------------------
#include "gui/nguitextbutton.h"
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
    // The press and hover state is advanced each frame, before the base widget's frame work.
    this->state.Frame(this);
    nGuiWidget::OnFrame();
}

bool nGuiTextButton::OnButtonDown(const vector2& mousePos)
{
    // Whether the press is consumed is decided by the state's ButtonDown; a release, by contrast,
    // is always reported as consumed.
    return this->state.ButtonDown(this, mousePos);
}

bool nGuiTextButton::OnButtonUp(const vector2& mousePos)
{
    this->state.ButtonUp(this, mousePos);
    return true;
}

bool nGuiTextButton::Render()
{
    if (!this->shown)
    {
        return false;
    }
    // The brush is chosen from the pressed and hover flags, and the text is drawn after it, so it
    // lies on top; RenderText also gets the pressed flag.
    this->DrawButtonBrush(this->ButtonBrush(this->state.IsPressed(), this->state.IsHover()));
    this->RenderText(this->state.IsPressed());
    return true;
}

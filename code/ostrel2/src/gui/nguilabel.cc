//------------------------------------------------------------------------------
//  nGuiLabel
//------------------------------------------------------------------------------
#include "gui/nguilabel.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"

// A widget that draws one brush over its rectangle. It uses disabledBrush when disabled, and
// otherwise highlightBrush during a blink phase and defaultBrush outside one. mouseOver records
// whether the last mouse move was inside. Render draws no children.
N_IMPLEMENT_CLASS(nGuiLabel, "nguiwidget")

nGuiLabel::nGuiLabel() :
    mouseOver(false)
{
}

nGuiLabel::~nGuiLabel()
{
}

bool nGuiLabel::OnMouseMoved(const vector2& mousePos)
{
    this->mouseOver = this->Inside(mousePos);
    return nGuiWidget::OnMouseMoved(mousePos);
}

nGuiBrush& nGuiLabel::CurrentBrush()
{
    if (!this->enabled)
    {
        return this->disabledBrush;
    }
    return this->InBlinkPhase() ? this->highlightBrush : this->defaultBrush;
}

bool nGuiLabel::Render()
{
    if (!this->shown)
    {
        return false;
    }
    nGuiServer::Instance()->DrawBrush(this->GetScreenSpaceRect(), this->CurrentBrush());
    return true;
}

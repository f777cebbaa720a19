//------------------------------------------------------------------------------
//  nGuiLabel
//------------------------------------------------------------------------------
#include "gui/nguilabel.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"

#include <cmath>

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
    if (this->blinking)
    {
        const double t = nGuiServer::Instance()->GetTime();
        if (fmod(t, this->blinkRate) > (this->blinkRate * 0.5))
        {
            return this->highlightBrush;
        }
    }
    return this->defaultBrush;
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

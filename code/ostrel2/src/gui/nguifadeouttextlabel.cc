//------------------------------------------------------------------------------
//  nGuiFadeOutTextLabel
//------------------------------------------------------------------------------
#include "gui/nguifadeouttextlabel.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"

// Registers the class as a child of nguitextlabel.
N_IMPLEMENT_CLASS(nGuiFadeOutTextLabel, "nguitextlabel")

namespace
{
// SetText and RenderText both read this clock, so the fade is measured in time-server seconds.
double Now()
{
    return nKernelServer::Instance()->GetTimeServer()->GetTime();
}
}

nGuiFadeOutTextLabel::nGuiFadeOutTextLabel() :
    baseColor(1.0f, 1.0f, 1.0f, 1.0f),
    fadeOutTime(10.0),
    textTime(0.0)
{
}

nGuiFadeOutTextLabel::~nGuiFadeOutTextLabel()
{
}

void nGuiFadeOutTextLabel::SetText(const char* text)
{
    // Each SetText restarts the fade, even with the same text, so the label reappears at the full
    // base alpha.
    this->textTime = Now();
    nGuiTextLabel::SetText(text);
}

// The colour goes into baseColor and not into color, because RenderText rebuilds color from it on
// every frame.
void nGuiFadeOutTextLabel::SetColor(const vector4& c)
{
    this->baseColor = c;
}

void nGuiFadeOutTextLabel::RenderText(bool pressed)
{
    const double now = Now();
    // Once fadeOutTime has passed since the last SetText, nothing is drawn at all.
    if (now > (this->textTime + this->fadeOutTime))
    {
        return;
    }
    this->color = this->baseColor;
    // The guard keeps a zero fade time from dividing by zero. With zero, the check above already
    // stops drawing as soon as the clock moves past textTime.
    if (this->fadeOutTime > 0.0)
    {
        // Alpha falls linearly from the base alpha. For example, base alpha 1 and fadeOutTime 10
        // give 0.6 four seconds after SetText.
        this->color.w = this->baseColor.w * float(1.0 - (now - this->textTime) / this->fadeOutTime);
    }
    nGuiTextLabel::RenderText(pressed);
}

//------------------------------------------------------------------------------
//  nGuiTickerWidget
//------------------------------------------------------------------------------
#include "gui/nguitickerwidget.h"
#include "gfx2/ngfxserver2.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "mathlib/nmath.h"

N_IMPLEMENT_CLASS_CMDS(nGuiTickerWidget, "nguitextlabel")

nGuiTickerWidget::nGuiTickerWidget() :
    scrollSpeed(3.0f),
    refTimeServer("/sys/servers/time"),
    startPending(true),
    startTime(0.0),
    extentDirty(true),
    finished(true),
    textExtent(0.0f, 0.0f)
{
}

nGuiTickerWidget::~nGuiTickerWidget()
{
}

void nGuiTickerWidget::SetScrollSpeed(float speed)
{
    // Written as a negated comparison so NaN, which fails every comparison, is refused along with
    // zero and negative speeds; the old speed is kept and the refusal logged.
    if (!(speed > 0.0f))
    {
        n_log_print("nGuiTickerWidget::SetScrollSpeed(): '%s' keeps %g, the speed must be greater than 0 (not %g)\n",
                    this->GetName(), this->scrollSpeed, speed);
        return;
    }
    this->scrollSpeed = speed;
}

void nGuiTickerWidget::Restart()
{
    // The ticker starts out finished, so nothing scrolls until Restart clears the flag; the start
    // time is taken now, so the text begins at the widget's right edge.
    this->finished = false;
    this->startPending = false;
    this->startTime = this->refTimeServer->GetTime();
}

void nGuiTickerWidget::SetText(const char* text)
{
    // Marks the measured width stale so the next Render measures the new text with the current
    // font.
    this->extentDirty = true;
    nGuiTextLabel::SetText(text);
}

bool nGuiTickerWidget::Render()
{
    if (!this->shown)
    {
        return false;
    }
    // Nothing is drawn for empty or finished text, yet true is returned because the widget is
    // shown.
    if (this->text.IsEmpty() || this->finished)
    {
        return true;
    }
    nGfxServer2* gfx = nGfxServer2::Instance();
    gfx->SetFont(this->ValidateFont());
    const rectangle screen = this->GetScreenSpaceRect();
    const double now = this->refTimeServer->GetTime();
    if (this->startPending)
    {
        this->startTime = now;
        this->startPending = false;
    }
    // The text is measured only after its font is set on the graphics server, and only once per
    // text change.
    if (this->extentDirty)
    {
        this->textExtent = gfx->GetTextExtent(this->text);
        this->extentDirty = false;
    }
    const double t = now - this->startTime;
    // t is zero on the first frame at the Restart time and negative if the clock goes back;
    // neither draws anything.
    if ((t <= 0.0) || (this->scrollSpeed <= 0.0f))
    {
        return true;
    }
    // The text's left end starts at the widget's right edge and moves left scrollSpeed units each
    // second: with the right edge at 0.9, speed 3.0 and t = 0.1, x = 0.9 - 0.3 = 0.6.
    const float x = screen.v1.x - this->scrollSpeed * float(t);
    // That is, once x + textExtent.x < 0: with a text width of 0.2, x = -0.21 ends the run, and
    // only Restart starts another.
    if (x < -this->textExtent.x)
    {
        // gone off the screen's left edge
        this->finished = true;
        return true;
    }
    // cut at the widget's right edge, not at its left
    const rectangle r(x, screen.v0.y, n_min(x + this->textExtent.x, screen.v1.x), screen.v1.y);
    // With x = 0.8, a width of 0.2 and the right edge at 0.9, the text goes into 0.8 to 0.9, left
    // aligned and centred vertically.
    nGuiServer::Instance()->DrawText(this->text.Get(), this->color, r, nGfxServer2::Left | nGfxServer2::VCenter);
    return true;
}

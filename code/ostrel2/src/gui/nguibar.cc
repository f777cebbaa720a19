//------------------------------------------------------------------------------
//  nGuiBar
//------------------------------------------------------------------------------
#include "gui/nguibar.h"
#include "gui/nguiresource.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"

// Its superclass is "nguiwidget", whose Render is called first below.
N_IMPLEMENT_CLASS(nGuiBar, "nguiwidget")

nGuiBar::nGuiBar() :
    fillMode(LeftToRight),
    fillState(0.0f),
    numSegments(0)
{
}

nGuiBar::~nGuiBar()
{
}

void nGuiBar::SetFillState(float state)
{
    // Written as a negated test so NaN is also rejected, since every comparison with NaN is false;
    // a rejected value leaves fillState unchanged.
    if (!(state >= 0.0f && state <= 1.0f))
    {
        n_log_print("nGuiBar::SetFillState(): '%s' keeps %g, %g is not between 0 and 1\n", this->GetName(),
                    this->fillState, state);
        return;
    }
    this->fillState = state;
}

void nGuiBar::SetNumSegments(int num)
{
    // Zero is accepted; only negative counts are refused.
    if (num < 0)
    {
        n_log_print("nGuiBar::SetNumSegments(): '%s' keeps %d segments, %d is less than none\n", this->GetName(),
                    this->numSegments, num);
        return;
    }
    this->numSegments = num;
}

float nGuiBar::GetSegmentedFillState() const
{
    n_assert2(this->IsFillStateSegmented(), "only a bar with segments cuts its fill to them");
    const float v = this->fillState;
    n_assert2(0.0f <= v && v <= 1.0f, "the fill state lies between 0 and 1");
    const float n = float(this->numSegments);
    // Rounds down to whole segments: v = 0.7 with 4 segments gives int(2.8) = 2, so 0.5; v = 1
    // gives exactly 1.
    return (1.0f / n) * float(int(v * n));
}

bool nGuiBar::Render()
{
    // Nothing is drawn when the bar is hidden or the widget base refuses to render.
    if (!this->shown || !nGuiWidget::Render())
    {
        return false;
    }
    nGuiServer* guiServer = nGuiServer::Instance();
    rectangle rect = this->GetScreenSpaceRect();
    // disabledBrush draws the background over the full rectangle; defaultBrush draws the fill.
    nGuiResource* background = this->disabledBrush.FindGuiResource();
    if (background && background->GetTexture())
    {
        guiServer->DrawTexture(rect, background->GetUvRect(), background->GetColor(), background->GetTexture());
    }

    nGuiResource* fill = this->defaultBrush.FindGuiResource();
    if (nullptr == fill || nullptr == fill->GetTexture())
    {
        // With no fill brush or texture, the background alone still counts as rendered.
        return true;
    }
    const float x = this->IsFillStateSegmented() ? this->GetSegmentedFillState() : this->fillState;
    // the texture's v grows upwards, the screen's y downwards
    rectangle uv = fill->GetUvRect();
    switch (this->fillMode)
    {
    case RightToLeft:
        // Keeps the right edge: for a rectangle from 0.1 to 0.5 with x = 0.25, v0.x becomes 0.5 −
        // 0.25 × 0.4 = 0.4.
        rect.v0.x = rect.v1.x - x * (rect.v1.x - rect.v0.x);
        uv.v0.x = uv.v1.x - x * (uv.v1.x - uv.v0.x);
        break;
    case TopToBottom:
        rect.v1.y = rect.v0.y + x * (rect.v1.y - rect.v0.y);
        // The top of the screen rectangle maps to uv.v1.y, so the kept uv strip starts there and
        // grows toward v0.
        uv.v0.y = uv.v1.y - x * (uv.v1.y - uv.v0.y);
        break;
    case BottomToTop:
        rect.v0.y = rect.v1.y - x * (rect.v1.y - rect.v0.y);
        uv.v1.y = uv.v0.y + x * (uv.v1.y - uv.v0.y);
        break;
    default:
        // LeftToRight, and any unknown mode, keeps the left edge.
        rect.v1.x = rect.v0.x + x * (rect.v1.x - rect.v0.x);
        uv.v1.x = uv.v0.x + x * (uv.v1.x - uv.v0.x);
        break;
    }
    guiServer->DrawTexture(rect, uv, fill->GetColor(), fill->GetTexture());
    return true;
}

//------------------------------------------------------------------------------
//  nGuiToolTip
//------------------------------------------------------------------------------
#include "gui/nguitooltip.h"
#include "gfx2/ngfxserver2.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"

N_IMPLEMENT_CLASS(nGuiToolTip, "nguitextlabel")

namespace
{
/// the box is this much wider than its text
const float extraWidth = 0.0025f;
/// pixels between the mouse pointer and the box
const float pointerGap = 32.0f;

// The fade is timed by the kernel's time server, not by GUI time.
double Now()
{
    return nKernelServer::Instance()->GetTimeServer()->GetTime();
}
}

nGuiToolTip::nGuiToolTip() :
    boxSize(0.0f, 0.0f),
    sizeDirty(true)
{
}

nGuiToolTip::~nGuiToolTip()
{
}

void nGuiToolTip::UpdateRect()
{
    // The font is validated before the text is measured, so the extent uses the label's current
    // font.
    this->ValidateFont();
    // The box size is recomputed only after SetText or SetFont marked it stale; the position
    // follows the mouse on every call.
    if (this->sizeDirty)
    {
        const vector2 extent = this->GetTextExtent();
        // With text 0.1 wide and 0.03 high and a border of 0.01 on each axis, the box is 0.1 +
        // 0.02 + 0.0025 = 0.1225 wide and 0.05 high.
        this->boxSize.x = extent.x + 2.0f * this->border.x + extraWidth;
        this->boxSize.y = extent.y + 2.0f * this->border.y;
        this->sizeDirty = false;
    }
    const nDisplayMode2& mode = nGfxServer2::Instance()->GetDisplayMode();
    n_assert2(mode.GetHeight() > 0, "the display has a height");
    n_assert2(mode.GetWidth() > 0, "the display has a width");
    const vector2& mouse = nGuiServer::Instance()->GetMousePos();
    // pointerGap is in pixels, so it is divided by the display height to get screen units: on a
    // 768-pixel display the box starts 32 / 768, about 0.042, below the pointer.
    const float top = mouse.y + pointerGap / float(mode.GetHeight());
    const rectangle r(mouse.x, top, mouse.x + this->boxSize.x, top + this->boxSize.y);
    // Clamping keeps the box on screen when the pointer is near the right or bottom edge.
    this->SetRect(nGuiServer::ClampRectToScreen(r));
}

void nGuiToolTip::SetText(const char* text)
{
    // The flag is set before the new text is stored, so UpdateRect remeasures instead of keeping
    // the old size.
    this->sizeDirty = true;
    nGuiTextLabel::SetText(text);
    this->UpdateRect();
}

void nGuiToolTip::SetFont(const char* name)
{
    this->sizeDirty = true;
    nGuiTextLabel::SetFont(name);
    this->UpdateRect();
}

void nGuiToolTip::OnShow()
{
    this->UpdateRect();
    // The fade restarts on every show, so each appearance fades in from the beginning.
    this->fadeIn.Start();
    nGuiTextLabel::OnShow();
}

bool nGuiToolTip::OnMouseMoved(const vector2& mousePos)
{
    this->UpdateRect();
    return nGuiTextLabel::OnMouseMoved(mousePos);
}

bool nGuiToolTip::Render()
{
    if (!this->shown)
    {
        return false;
    }
    nGuiServer* guiServer = nGuiServer::Instance();
    const double now = Now();
    const float alpha = this->fadeIn.Alpha(guiServer->GetToolTipFadeTime(), now);
    // The global color is saved, set to white with the fade's alpha while the label draws, and
    // restored afterwards so the alpha reaches only this label.
    const vector4 savedColor = guiServer->GetGlobalColor();
    guiServer->SetGlobalColor(vector4(1.0f, 1.0f, 1.0f, alpha));
    this->fadeIn.FrameDrawn(now);
    nGuiTextLabel::Render();
    guiServer->SetGlobalColor(savedColor);
    return true;
}

//------------------------------------------------------------------------------
//  nGuiToolTip
//------------------------------------------------------------------------------
#include "gui/nguitooltip.h"
#include "gfx2/ngfxserver2.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "mathlib/nmath.h"

N_IMPLEMENT_CLASS(nGuiToolTip, "nguitextlabel")

namespace
{
/// fades shorter than this are not run
const double minFadeTime = 0.01;
/// the box is this much wider than its text
const float extraWidth = 0.0025f;
/// pixels between the mouse pointer and the box
const float pointerGap = 32.0f;

double Now()
{
    return nKernelServer::Instance()->GetTimeServer()->GetTime();
}
}

nGuiToolTip::nGuiToolTip() :
    firstFrame(false),
    fading(false),
    fadeStart(0.0),
    boxSize(0.0f, 0.0f),
    sizeDirty(true)
{
}

nGuiToolTip::~nGuiToolTip()
{
}

void nGuiToolTip::UpdateRect()
{
    this->ValidateFont();
    if (this->sizeDirty)
    {
        const vector2 extent = this->GetTextExtent();
        this->boxSize.x = extent.x + 2.0f * this->border.x + extraWidth;
        this->boxSize.y = extent.y + 2.0f * this->border.y;
        this->sizeDirty = false;
    }
    const nDisplayMode2& mode = nGfxServer2::Instance()->GetDisplayMode();
    n_assert2(mode.GetHeight() > 0, "the display has a height");
    n_assert2(mode.GetWidth() > 0, "the display has a width");
    const vector2& mouse = nGuiServer::Instance()->GetMousePos();
    const float top = mouse.y + pointerGap / float(mode.GetHeight());
    const rectangle r(mouse.x, top, mouse.x + this->boxSize.x, top + this->boxSize.y);
    this->SetRect(nGuiServer::ClampRectToScreen(r));
}

void nGuiToolTip::SetText(const char* text)
{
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
    this->firstFrame = true;
    this->fading = true;
    nGuiTextLabel::OnShow();
}

bool nGuiToolTip::OnMouseMoved(const vector2& mousePos)
{
    this->UpdateRect();
    return nGuiTextLabel::OnMouseMoved(mousePos);
}

float nGuiToolTip::GetAlpha() const
{
    const double fadeTime = nGuiServer::Instance()->GetToolTipFadeTime();
    if (this->firstFrame && (fadeTime > 0.0))
    {
        return 0.0f;
    }
    if (this->fading)
    {
        const double now = Now();
        if ((fadeTime > minFadeTime) && (now < (this->fadeStart + fadeTime)))
        {
            return n_clamp(float((now - this->fadeStart) / fadeTime), 0.0f, 1.0f);
        }
    }
    return 1.0f;
}

bool nGuiToolTip::Render()
{
    if (!this->shown)
    {
        return false;
    }
    const float alpha = this->GetAlpha();
    if (this->fading && !this->firstFrame && (alpha >= 1.0f))
    {
        this->fading = false;
    }
    nGuiServer* guiServer = nGuiServer::Instance();
    const vector4 savedColor = guiServer->GetGlobalColor();
    guiServer->SetGlobalColor(vector4(1.0f, 1.0f, 1.0f, alpha));
    if (this->firstFrame)
    {
        this->fadeStart = Now();
        this->firstFrame = false;
    }
    nGuiTextLabel::Render();
    guiServer->SetGlobalColor(savedColor);
    return true;
}

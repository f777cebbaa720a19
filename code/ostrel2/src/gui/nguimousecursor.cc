//------------------------------------------------------------------------------
//  nGuiMouseCursor
//------------------------------------------------------------------------------
#include "gui/nguimousecursor.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "mathlib/nmath.h"

N_IMPLEMENT_CLASS(nGuiMouseCursor, "nguilabel")

namespace
{
/// fades shorter than this are not run
const double minFadeTime = 0.01;

double Now()
{
    return nKernelServer::Instance()->GetTimeServer()->GetTime();
}
}

nGuiMouseCursor::nGuiMouseCursor() :
    firstFrame(false),
    fading(false),
    sizeDirty(true),
    fixedSize(false),
    hotSpot(0.0f, 0.0f),
    size(0.3f, 0.4f),
    fadeStart(0.0),
    fadeInTime(0.0)
{
}

nGuiMouseCursor::~nGuiMouseCursor()
{
}

void nGuiMouseCursor::SetFixedSize(const vector2& s)
{
    this->size = s;
    this->fixedSize = true;
}

void nGuiMouseCursor::UpdateRect()
{
    if (this->sizeDirty && !this->fixedSize)
    {
        const char* brush = this->GetDefaultBrush();
        if (nGuiBrush::Exists(brush))
        {
            this->size = nGuiServer::Instance()->ComputeScreenSpaceBrushSize(brush);
            this->sizeDirty = false;
        }
    }
    const vector2& m = nGuiServer::Instance()->GetMousePos();
    const vector2 offset(this->hotSpot.x * this->size.x, this->hotSpot.y * this->size.y);
    this->SetRect(rectangle(m.x - offset.x, m.y - offset.y, m.x + this->size.x - offset.x,
                            m.y + this->size.y - offset.y));
}

void nGuiMouseCursor::SetCursor(const char* brushName)
{
    this->SetDefaultBrush(brushName);
    this->sizeDirty = true;
    this->firstFrame = true;
    this->fading = true;
    this->UpdateRect();
}

void nGuiMouseCursor::OnShow()
{
    this->UpdateRect();
    this->firstFrame = true;
    this->fading = true;
    nGuiLabel::OnShow();
}

bool nGuiMouseCursor::OnMouseMoved(const vector2& mousePos)
{
    this->UpdateRect();
    return nGuiLabel::OnMouseMoved(mousePos);
}

bool nGuiMouseCursor::Inside(const vector2& /*p*/)
{
    return false;
}

vector4 nGuiMouseCursor::CurrentColor()
{
    vector4 c(1.0f, 1.0f, 1.0f, 1.0f);
    if (this->firstFrame && (this->fadeInTime > 0.0))
    {
        c.w = 0.0f;
    }
    else if (this->fading)
    {
        const double now = Now();
        if ((this->fadeInTime > minFadeTime) && (now < (this->fadeStart + this->fadeInTime)))
        {
            c.w = n_clamp(float((now - this->fadeStart) / this->fadeInTime), 0.0f, 1.0f);
        }
        else
        {
            this->fading = false;
        }
    }
    return c;
}

bool nGuiMouseCursor::Render()
{
    if (!this->shown)
    {
        return false;
    }
    nGuiServer* guiServer = nGuiServer::Instance();
    const vector4 savedColor = guiServer->GetGlobalColor();
    guiServer->SetGlobalColor(this->CurrentColor());
    if (this->firstFrame)
    {
        this->fadeStart = Now();
        this->firstFrame = false;
    }
    nGuiBrush& brush = this->CurrentBrush();
    if (brush.FindGuiResource())
    {
        guiServer->DrawBrush(this->GetScreenSpaceRect(), brush);
    }
    // the next frame's widgets are not drawn in the cursor's fade
    guiServer->SetGlobalColor(savedColor);
    return true;
}

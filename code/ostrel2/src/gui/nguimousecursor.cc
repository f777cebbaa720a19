//------------------------------------------------------------------------------
//  nGuiMouseCursor
//------------------------------------------------------------------------------
#include "gui/nguimousecursor.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"

// A label that follows the mouse as its cursor and fades in each time it is shown or its brush
// changes. UpdateRect places the rectangle so that hotSpot, a fraction of the size, lies under the
// mouse. The size is taken from the brush once after each brush change, unless SetFixedSize has
// fixed it. Render draws with a global colour whose alpha comes from fadeIn, then restores the old
// colour. Inside always returns false, so hit tests never find the cursor.
N_IMPLEMENT_CLASS(nGuiMouseCursor, "nguilabel")

namespace
{
double Now()
{
    return nKernelServer::Instance()->GetTimeServer()->GetTime();
}
}

nGuiMouseCursor::nGuiMouseCursor() :
    sizeDirty(true),
    fixedSize(false),
    hotSpot(0.0f, 0.0f),
    size(0.3f, 0.4f),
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
        // While the brush does not exist, sizeDirty stays set and the old size is kept; the size
        // is tried again on the next update.
        if (nGuiBrush::Exists(brush))
        {
            this->size = nGuiServer::Instance()->ComputeScreenSpaceBrushSize(brush);
            this->sizeDirty = false;
        }
    }
    const vector2& m = nGuiServer::Instance()->GetMousePos();
    // With size 0.3x0.4 and hotSpot (0.5,0.5), a mouse at (0.5,0.5) gives the rectangle
    // (0.35,0.3)-(0.65,0.7).
    const vector2 offset(this->hotSpot.x * this->size.x, this->hotSpot.y * this->size.y);
    this->SetRect(rectangle(m.x - offset.x, m.y - offset.y, m.x + this->size.x - offset.x,
                            m.y + this->size.y - offset.y));
}

void nGuiMouseCursor::SetCursor(const char* brushName)
{
    this->SetDefaultBrush(brushName);
    this->sizeDirty = true;
    this->fadeIn.Start();
    this->UpdateRect();
}

void nGuiMouseCursor::OnShow()
{
    this->UpdateRect();
    this->fadeIn.Start();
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

bool nGuiMouseCursor::Render()
{
    if (!this->shown)
    {
        return false;
    }
    nGuiServer* guiServer = nGuiServer::Instance();
    const double now = Now();
    const vector4 savedColor = guiServer->GetGlobalColor();
    guiServer->SetGlobalColor(vector4(1.0f, 1.0f, 1.0f, this->fadeIn.Alpha(this->fadeInTime, now)));
    this->fadeIn.FrameDrawn(now);
    nGuiBrush& brush = this->CurrentBrush();
    // A brush whose resource cannot be found is not drawn, but the saved colour is still restored
    // below.
    if (brush.FindGuiResource())
    {
        guiServer->DrawBrush(this->GetScreenSpaceRect(), brush);
    }
    // the next frame's widgets are not drawn in the cursor's fade
    guiServer->SetGlobalColor(savedColor);
    return true;
}

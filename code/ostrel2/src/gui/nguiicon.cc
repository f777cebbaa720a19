//------------------------------------------------------------------------------
//  nGuiIcon
//------------------------------------------------------------------------------
#include "gui/nguiicon.h"
#include "gui/nguiiconcanvas.h"
#include "kernel/nkernelserver.h"
#include "mathlib/nmath.h"

// Lets a label be dragged inside the icon canvas that is its parent. A left press inside a shown
// icon starts a drag if the canvas agrees. Mouse moves then shift the icon by the distance from
// the press point, keeping its centre on the canvas. On release the icon is dropped if the canvas
// accepts the spot and otherwise snaps back; a right press cancels. Each step is reported to the
// canvas, and rectAtDragStart is what a cancel restores.
N_IMPLEMENT_CLASS(nGuiIcon, "nguilabel")

nGuiIcon::nGuiIcon() :
    dragging(false),
    dragStart(0.0f, 0.0f),
    rectAtDragStart(0.0f, 0.0f, 0.0f, 0.0f),
    canvasClass(nKernelServer::Instance()->FindClass("nguiiconcanvas")),
    noCanvasReported(false)
{
}

nGuiIcon::~nGuiIcon()
{
}

// Returns the parent only when it is an icon canvas. Otherwise it logs once per icon, guarded by
// noCanvasReported, and returns null, which stops every drag step.
nGuiIconCanvas* nGuiIcon::Canvas()
{
    nRoot* parent = this->GetParent();
    if (parent && this->canvasClass && parent->IsA(this->canvasClass))
    {
        return static_cast<nGuiIconCanvas*>(parent);
    }
    if (!this->noCanvasReported)
    {
        n_log_print("nGuiIcon: '%s' is not on an icon canvas and cannot be dragged\n", this->GetFullName().Get());
        this->noCanvasReported = true;
    }
    return nullptr;
}

bool nGuiIcon::OnButtonDown(const vector2& mousePos)
{
    if (this->shown && this->Inside(mousePos) && this->Canvas())
    {
        return this->BeginDrag(mousePos);
    }
    return nGuiLabel::OnButtonDown(mousePos);
}

bool nGuiIcon::BeginDrag(const vector2& mousePos)
{
    nGuiIconCanvas* canvas = this->Canvas();
    // If the canvas refuses, no drag state is set; OnButtonDown then returns false without passing
    // the press on to nGuiLabel.
    if (!canvas || !canvas->OnIconDragStart(mousePos, this))
    {
        return false;
    }
    this->dragging = true;
    this->dragStart = mousePos;
    this->rectAtDragStart = this->rect;
    return true;
}

bool nGuiIcon::OnMouseMoved(const vector2& mousePos)
{
    if (this->dragging)
    {
        this->Drag(mousePos);
    }
    return nGuiLabel::OnMouseMoved(mousePos);
}

void nGuiIcon::Drag(const vector2& mousePos)
{
    n_assert2(this->dragging, "only a dragged icon moves");
    nGuiIconCanvas* canvas = this->Canvas();
    if (!canvas)
    {
        return;
    }
    canvas->OnIconDrag(mousePos, this);
    const vector2 moved = mousePos - this->dragStart;
    // Moving from the saved rectangle, not the current one, keeps the offset exact over many
    // moves; a press at (0.2,0.2) on an icon at (0.1,0.1)-(0.2,0.2), then a move to (0.5,0.3),
    // gives (0.4,0.2)-(0.5,0.3).
    rectangle r(this->rectAtDragStart.v0 + moved, this->rectAtDragStart.v1 + moved);
    // the centre stays on the canvas; half the icon may hang over
    const rectangle& c = canvas->GetRect();
    const vector2 centre((r.v0.x + r.v1.x) * 0.5f, (r.v0.y + r.v1.y) * 0.5f);
    // The centre is clamped to the canvas size starting at 0; on a canvas 0.5 wide, a centre at x
    // 0.6 is held at 0.5 and the rectangle is shifted by -0.1.
    const vector2 kept(n_clamp(centre.x, 0.0f, c.v1.x - c.v0.x), n_clamp(centre.y, 0.0f, c.v1.y - c.v0.y));
    r.v0 += kept - centre;
    r.v1 += kept - centre;
    this->rect = r;
}

bool nGuiIcon::CanDrop(const vector2& mousePos)
{
    nGuiIconCanvas* canvas = this->Canvas();
    return canvas && canvas->AcceptsIconDrop(mousePos, this);
}

void nGuiIcon::Drop(const vector2& mousePos)
{
    this->dragging = false;
    if (nGuiIconCanvas* canvas = this->Canvas())
    {
        canvas->OnIconDrop(mousePos, this);
    }
}

void nGuiIcon::CancelDrag(const vector2& mousePos)
{
    // The old place is restored before the canvas is told, so its callback sees the icon back
    // where it started.
    this->rect = this->rectAtDragStart;
    this->dragging = false;
    if (nGuiIconCanvas* canvas = this->Canvas())
    {
        canvas->OnIconDragCancel(mousePos, this);
    }
}

bool nGuiIcon::OnButtonUp(const vector2& mousePos)
{
    if (this->dragging)
    {
        if (this->CanDrop(mousePos))
        {
            this->Drop(mousePos);
        }
        else
        {
            this->CancelDrag(mousePos);
        }
    }
    return nGuiLabel::OnButtonUp(mousePos);
}

bool nGuiIcon::OnRButtonDown(const vector2& mousePos)
{
    // A right press while dragging cancels the drag, and the press is still passed on to
    // nGuiLabel.
    if (this->dragging)
    {
        this->CancelDrag(mousePos);
    }
    return nGuiLabel::OnRButtonDown(mousePos);
}

//------------------------------------------------------------------------------
//  nGuiCanvas
//------------------------------------------------------------------------------
#include "gui/nguicanvas.h"
#include "gfx2/ngfxserver2.h"
#include "gui/nguiserver.h"
#include "gui/nguiwindow.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nGuiCanvas, "nguiwidget")

nGuiCanvas::nGuiCanvas() :
    curves(0, 16),
    curveRanges(0, 16),
    inCurve(false),
    activeCurveID(-1),
    activeColor(0.0f, 0.0f, 0.0f, 0.0f),
    dirty(true),
    vertices(0, 64)
{
}

nGuiCanvas::~nGuiCanvas()
{
}

void nGuiCanvas::BeginCurve(float r, float g, float b, float a)
{
    this->inCurve = true;
    // The id is the index the curve will get when it is appended, so AddLine can tell a new curve
    // (id equal to Size) from one already stored. With 2 curves stored, the id is 2.
    this->activeCurveID = this->curves.Size();
    // The colour is copied into the curve at its first line.
    this->activeColor.Set(r, g, b, a);
}

void nGuiCanvas::AddLine(const vector2& start, const vector2& direction)
{
    n_assert2(this->inCurve, "this->inCurve");
    n_assert2(this->activeCurveID >= 0, "this->activeCurveID >= 0");
    // Any new line makes the screen-space vertices built by UpdateMesh stale.
    this->dirty = true;
    // Points are in unit coordinates of the canvas. The direction is the offset from the start to
    // the line's end.
    const Line line{start, direction};
    if (this->activeCurveID >= this->curves.Size())
    {
        // a curve exists from its first line on
        Curve curve;
        curve.id = this->activeCurveID;
        curve.lines.Append(line);
        curve.color = this->activeColor;
        this->curves.Append(curve);
    }
    else
    {
        this->curves[this->activeCurveID].lines.Append(line);
    }
}

void nGuiCanvas::EndCurve()
{
    n_assert2(this->inCurve, "this->inCurve");
    n_assert2(this->activeCurveID >= 0, "this->activeCurveID >= 0");
    // With the id back at -1, a stray AddLine trips its assertions until the next BeginCurve.
    this->activeCurveID = -1;
    this->inCurve = false;
    this->dirty = true;
}

void nGuiCanvas::OnShow()
{
}

void nGuiCanvas::SetRect(const rectangle& r)
{
    nGuiWidget::SetRect(r);
    // The vertices are in screen space, so moving or resizing the canvas must rebuild them.
    this->dirty = true;
}

void nGuiCanvas::OnObtainFocus()
{
    nGuiWidget::OnObtainFocus();
    // Gaining focus also forces a rebuild at the next Render.
    this->dirty = true;
}

void nGuiCanvas::UpdateMesh()
{
    // Called while clean, it logs and keeps the old vertices.
    if (!this->dirty)
    {
        n_log_print("Canvas not dirty!\n");
        return;
    }
    // the gfx server takes line points in units of its target, as all GUI
    // drawing: the unit square maps onto the canvas's screen rectangle
    const rectangle screen = this->GetScreenSpaceRect();
    const vector2 size(screen.v1.x - screen.v0.x, screen.v1.y - screen.v0.y);
    this->vertices.Clear();
    this->curveRanges.Clear();
    for (int c = 0; c < this->curves.Size(); c++)
    {
        const Curve& curve = this->curves[c];
        CurveRange range;
        range.firstVertex = this->vertices.Size();
        // Each curve becomes the start point of every line plus the end of the last, so n lines
        // give n+1 points. This takes each line to begin where the previous one ended. With curves
        // of 3 and 2 lines, the ranges are 0..3 and 4..6.
        range.numVertices = curve.lines.Size() + 1;
        range.color = curve.color;
        this->curveRanges.Append(range);
        for (int l = 0; l < curve.lines.Size(); l++)
        {
            const vector2& p = curve.lines[l].start;
            // On a canvas at (0.2,0.1)-(0.6,0.5), the size is (0.4,0.4), so the point (0.5,0.5)
            // maps to (0.4,0.3).
            this->vertices.Append(vector2(p.x * size.x + screen.v0.x, p.y * size.y + screen.v0.y));
        }
        // Back never sees an empty list, because a curve is stored only together with its first
        // line.
        const Line& last = curve.lines.Back();
        const vector2 end = last.start + last.direction;
        this->vertices.Append(vector2(end.x * size.x + screen.v0.x, end.y * size.y + screen.v0.y));
    }
    this->dirty = false;
}

bool nGuiCanvas::Render()
{
    if (!this->shown)
    {
        return false;
    }
    nGuiWindow* window = this->GetOwnerWindow();
    if (nullptr == window)
    {
        return false;
    }
    // Each curve's own alpha is replaced by the window's, so the lines fade with the window.
    const float alpha = window->GetWindowColor().w;
    nGuiServer* gui = nGuiServer::Instance();
    // The background brush is drawn even when there are no curves.
    gui->DrawBrush(this->GetScreenSpaceRect(), this->defaultBrush);
    if (this->dirty)
    {
        this->UpdateMesh();
    }
    if (this->curveRanges.Empty())
    {
        return true;
    }
    // the brush and everything queued before lie under the lines
    gui->DrawQueued();
    nGfxServer2* gfx = nGfxServer2::Instance();
    gfx->BeginLines();
    for (int i = 0; i < this->curveRanges.Size(); i++)
    {
        const CurveRange& range = this->curveRanges[i];
        const vector4 color(range.color.x, range.color.y, range.color.z, alpha);
        // The drawing call gets a pointer to the curve's first vertex in the shared array,
        // together with that curve's point count.
        gfx->DrawLines2d(&this->vertices[range.firstVertex], range.numVertices, color);
    }
    gfx->EndLines();
    return true;
}

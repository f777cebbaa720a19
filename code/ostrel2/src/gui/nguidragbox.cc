//------------------------------------------------------------------------------
//  nGuiDragBox
//------------------------------------------------------------------------------
#include "gui/nguidragbox.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include "mathlib/nmath.h"

#include <cmath>

N_IMPLEMENT_CLASS_CMDS(nGuiDragBox, "nguiwidget")

nGuiDragBox::nGuiDragBox() :
    dragThreshold(0.029296875f),
    dragging(false),
    dragValid(false),
    startedPosted(false),
    dragStart(0.0f, 0.0f),
    dragRect(0.0f, 0.0f, 0.0f, 0.0f)
{
    this->SetDefaultBrush("dragbox");
}

nGuiDragBox::~nGuiDragBox()
{
}

// Rejects zero, negative and NaN values, since !(s > 0) is true for all three, and keeps the old
// threshold with a log line.
void nGuiDragBox::SetDragThreshold(float s)
{
    if (!(s > 0.0f))
    {
        n_log_print("nGuiDragBox::SetDragThreshold(): '%s' keeps %g, the threshold must be greater than 0 (not %g)\n",
                    this->GetName(), this->dragThreshold, s);
        return;
    }
    this->dragThreshold = s;
}

// A drag counts only once both axes have moved past the threshold: with threshold 0.03, a start at
// (0.2, 0.2) and the pointer at (0.25, 0.21), y has moved only 0.01, so the box stays invalid. A
// valid box spans both corners, clamped to the screen's 0 to 1 range.
void nGuiDragBox::UpdateDragBox(const vector2& p)
{
    n_assert2(this->dragging, "the box is updated only while it is dragged");
    const vector2& s = this->dragStart;
    if ((fabsf(p.x - s.x) > this->dragThreshold) && (fabsf(p.y - s.y) > this->dragThreshold))
    {
        this->dragValid = true;
        this->dragRect = rectangle(n_clamp(n_min(p.x, s.x), 0.0f, 1.0f), n_clamp(n_min(p.y, s.y), 0.0f, 1.0f),
                           n_clamp(n_max(p.x, s.x), 0.0f, 1.0f), n_clamp(n_max(p.y, s.y), 0.0f, 1.0f));
        this->SetRect(this->dragRect);
    }
    else
    {
        // Moving back within the threshold invalidates the box but keeps its last rect.
        this->dragValid = false;
    }
}

bool nGuiDragBox::OnButtonDown(const vector2& mousePos)
{
    // Every press on an enabled box starts a new drag and re-arms DragBoxStarted.
    if (this->IsEnabled())
    {
        this->dragging = true;
        this->dragStart = mousePos;
        this->dragValid = false;
        this->startedPosted = false;
    }
    return nGuiWidget::OnButtonDown(mousePos);
}

bool nGuiDragBox::OnMouseMoved(const vector2& mousePos)
{
    if (this->IsEnabled() && this->dragging)
    {
        this->UpdateDragBox(mousePos);
        // DragBoxStarted goes out once per drag, on the first valid move, and DragBoxUpdated goes
        // out on each valid move, that one included.
        if (this->dragValid)
        {
            if (!this->startedPosted)
            {
                this->startedPosted = true;
                this->PutEvent(nGuiEvent::DragBoxStarted);
            }
            this->PutEvent(nGuiEvent::DragBoxUpdated);
        }
    }
    return nGuiWidget::OnMouseMoved(mousePos);
}

bool nGuiDragBox::OnButtonUp(const vector2& mousePos)
{
    if (this->IsEnabled() && this->dragging)
    {
        this->UpdateDragBox(mousePos);
        this->dragging = false;
        // DragBoxFinished is posted only if the box is valid at release; a drag that never passed
        // the threshold ends without an event.
        if (this->dragValid)
        {
            this->PutEvent(nGuiEvent::DragBoxFinished);
        }
    }
    return nGuiWidget::OnButtonUp(mousePos);
}

bool nGuiDragBox::OnRButtonDown(const vector2& mousePos)
{
    if (this->IsEnabled() && this->dragging)
    {
        // A right press during a drag cancels it, and the later left release then posts nothing,
        // since dragging is false.
        this->dragging = false;
        this->PutEvent(nGuiEvent::DragBoxCancelled);
    }
    return nGuiWidget::OnRButtonDown(mousePos);
}

bool nGuiDragBox::Render()
{
    // Returns false and draws nothing unless a valid drag is under way on a shown, enabled box.
    if (!(this->IsEnabled() && this->dragging && this->dragValid && this->shown))
    {
        return false;
    }
    if (this->defaultBrush.FindGuiResource())
    {
        // the box is drawn as it is, whatever the windows' fade
        nGuiServer* guiServer = nGuiServer::Instance();
        const vector4 savedColor = guiServer->GetGlobalColor();
        guiServer->SetGlobalColor(vector4(1.0f, 1.0f, 1.0f, 1.0f));
        guiServer->DrawBrush(this->GetScreenSpaceRect(), this->defaultBrush);
        // The saved colour is put back so that later widgets are drawn with it.
        guiServer->SetGlobalColor(savedColor);
    }
    return true;
}

void nGuiDragBox::OnShow()
{
    // Registered as a listener only while shown: registration comes before the base show, and
    // removal comes after the base hide.
    nGuiServer::Instance()->RegisterEventListener(this);
    nGuiWidget::OnShow();
}

void nGuiDragBox::OnHide()
{
    nGuiWidget::OnHide();
    nGuiServer::Instance()->UnregisterEventListener(this);
}

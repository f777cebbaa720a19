//------------------------------------------------------------------------------
//  nGuiIconCanvas
//------------------------------------------------------------------------------
#include "gui/nguiiconcanvas.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"

// Draws a background brush, holds draggable icons and offers the hooks that nGuiIcon calls during
// a drag. A press is offered to the children from the last one backwards, and the first child that
// handles it ends the search. The canvas's own command runs on any press inside it, whether or not
// a child handled it. The drag hooks do nothing, a drag start is always allowed, and a drop is
// accepted only inside the canvas.
N_IMPLEMENT_CLASS(nGuiIconCanvas, "nguiwidget")

nGuiIconCanvas::nGuiIconCanvas()
{
}

nGuiIconCanvas::~nGuiIconCanvas()
{
}

bool nGuiIconCanvas::Render()
{
    if (!this->shown)
    {
        return false;
    }
    nGuiServer::Instance()->DrawBrush(this->GetScreenSpaceRect(), this->defaultBrush);
    return nGuiWidget::Render();
}

bool nGuiIconCanvas::OnButtonDown(const vector2& mousePos)
{
    if (!this->shown)
    {
        return false;
    }
    bool handled = false;
    for (nGuiWidget* child = this->LastChild(); child; child = PrevWidget(child))
    {
        if (child->OnButtonDown(mousePos))
        {
            handled = true;
            break;
        }
    }
    if (this->Inside(mousePos))
    {
        this->RunCommand(this->buttonDownCommand);
    }
    return handled;
}

bool nGuiIconCanvas::OnIconDragStart(const vector2& /*mousePos*/, nGuiIcon* icon)
{
    n_assert2(icon, "a drag starts with an icon");
    return true;
}

void nGuiIconCanvas::OnIconDrag(const vector2& /*mousePos*/, nGuiIcon* /*icon*/)
{
}

void nGuiIconCanvas::OnIconDrop(const vector2& /*mousePos*/, nGuiIcon* /*icon*/)
{
}

void nGuiIconCanvas::OnIconDragCancel(const vector2& /*mousePos*/, nGuiIcon* /*icon*/)
{
}

bool nGuiIconCanvas::AcceptsIconDrop(const vector2& mousePos, nGuiIcon* /*icon*/)
{
    return this->Inside(mousePos);
}

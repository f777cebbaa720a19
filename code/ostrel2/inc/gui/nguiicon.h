#ifndef N_GUIICON_H
#define N_GUIICON_H
//------------------------------------------------------------------------------
//  nGuiIcon: a label the user drags with the left button over its parent,
//  an icon canvas, which decides whether a drag starts and whether a drop
//  is taken. Dragged, its centre stays on the canvas; a refused drop or
//  the right button puts it back where the drag began.
//
//  An icon whose parent is no icon canvas does not drag; it says so once.
//------------------------------------------------------------------------------
#include "gui/nguilabel.h"

class nGuiIconCanvas;

class nGuiIcon : public nGuiLabel
{
public:
    nGuiIcon();

    bool OnMouseMoved(const vector2& mousePos) override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnButtonUp(const vector2& mousePos) override;
    bool OnRButtonDown(const vector2& mousePos) override;

    /// false when the canvas refuses the drag
    virtual bool BeginDrag(const vector2& mousePos);
    virtual void Drag(const vector2& mousePos);
    virtual void Drop(const vector2& mousePos);
    virtual void CancelDrag(const vector2& mousePos);
    /// the canvas takes a drop there
    virtual bool CanDrop(const vector2& mousePos);

    bool IsDragging() const { return this->dragging; }

protected:
    ~nGuiIcon() override;

    /// the parent as an icon canvas, or null (said once)
    nGuiIconCanvas* Canvas();

    bool dragging;
    vector2 dragStart;
    rectangle rectAtDragStart;
    nClass* canvasClass;
    bool noCanvasReported;
};

#endif

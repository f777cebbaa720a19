#ifndef N_GUIDRAGBOX_H
#define N_GUIDRAGBOX_H
//------------------------------------------------------------------------------
//  nGuiDragBox: the rubber band the user drags over the screen with the
//  left mouse button. It lives outside the widget tree: a script hands it
//  to the GUI server ("setdragbox"), which feeds it the mouse and draws it
//  after the root window.
//
//  idle -> dragging (left press) -> valid (moved past the threshold on both
//  axes: DragBoxStarted once, then DragBoxUpdated per move) -> idle on the
//  release (DragBoxFinished when valid) or the right press
//  (DragBoxCancelled, valid or not). The widget's rectangle is the dragged
//  rectangle, in screen units.
//------------------------------------------------------------------------------
#include "gui/nguiwidget.h"

class nGuiDragBox : public nGuiWidget
{
public:
    nGuiDragBox();

    bool Render() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnButtonUp(const vector2& mousePos) override;
    bool OnRButtonDown(const vector2& mousePos) override;
    void OnShow() override;
    void OnHide() override;

    /// in screen units; 0 or less is refused with a message
    void SetDragThreshold(float s);
    float GetDragThreshold() const { return this->dragThreshold; }
    bool IsDragging() const { return this->dragging; }
    bool IsDragValid() const { return this->dragValid; }
    const rectangle& GetDragRect() const { return this->dragRect; }

protected:
    ~nGuiDragBox() override;

    /// the rectangle from the start to p, valid once past the threshold
    void UpdateDragBox(const vector2& p);

    float dragThreshold;
    bool dragging;
    bool dragValid;
    bool startedPosted;
    vector2 dragStart;
    rectangle dragRect;
};

#endif

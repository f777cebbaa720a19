#ifndef N_GUISLIDER2_H
#define N_GUISLIDER2_H
//------------------------------------------------------------------------------
//  nGuiSlider2: the scroll bar and value slider. While shown it is a form
//  of an arrow button at each end, a knob whose length shows the visible
//  part of the range, an optional track label and two invisible page areas
//  beside the knob. Values run from 0 to range - knob size; the arrows step
//  by the increment, the page areas by the knob size, and the knob drags
//  (the right button puts a drag back). Every placement of the knob posts
//  SliderChanged.
//
//  The children are built when shown and released when hidden; the first
//  frame after showing, and every change of range, value or knob size,
//  places the knob.
//------------------------------------------------------------------------------
#include "gui/nguiformlayout.h"
#include "kernel/nref.h"

class nGuiButton;
class nGuiLabel;

class nGuiSlider2 : public nGuiFormLayout
{
public:
    nGuiSlider2();

    bool Render() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void SetRect(const rectangle& r) override;
    void OnEvent(const nGuiEvent& event) override;

    void SetRange(float r);
    float GetRange() const { return this->rangeSize; }
    void SetPosition(float v);
    float GetPosition() const { return this->value; }
    void SetKnobSize(float s);
    float GetKnobSize() const { return this->knobSize; }
    void SetIncrement(float i) { this->increment = i; }
    float GetIncrement() const { return this->increment; }
    /// before showing
    void SetHorizontal(bool b) { this->horizontal = b; }
    bool IsHorizontal() const { return this->horizontal; }
    /// values snap to whole increments after each step and drag move
    void SetSnapToIncrement(bool b) { this->snapToIncrement = b; }

    /// amounts of 0 or more
    void StepForward(float amount);
    void StepBackward(float amount);
    bool IsDragging() const { return this->dragging; }

protected:
    ~nGuiSlider2() override;

    /// the knob's and page areas' positions for the rectangle; posts
    /// SliderChanged when told
    void PlaceKnob(const rectangle& r, bool post);
    /// knob placement, posted, and the children's layout
    void Changed();
    /// the nearest whole increment
    float Snap(float v) const;
    /// the slider's length along its axis, in screen units
    float Length(const rectangle& r) const;
    /// the arrow's length along the axis
    float ArrowLength() const;
    nGuiButton* NewButton(const char* name, const char* brushBase, const vector2& minSize, const vector2& maxSize);

    float rangeSize;
    float value;
    float knobSize;
    float increment;
    bool layoutDirty;
    nRef<nGuiWidget> refNegButton;
    nRef<nGuiWidget> refPosButton;
    nRef<nGuiWidget> refNegArea;
    nRef<nGuiWidget> refPosArea;
    nRef<nGuiWidget> refKnob;
    nRef<nGuiWidget> refBgLabel;
    vector2 arrowSize;
    int knobStartAttachment;
    int knobEndAttachment;
    int negAreaEndAttachment;
    int posAreaStartAttachment;
    bool dragging;
    bool horizontal;
    bool snapToIncrement;
    vector2 dragStart;
    float valueAtDragStart;
    bool noLengthReported;
};

#endif

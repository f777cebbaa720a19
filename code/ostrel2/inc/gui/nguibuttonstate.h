#ifndef N_GUIBUTTONSTATE_H
#define N_GUIBUTTONSTATE_H
//------------------------------------------------------------------------------
//  nGuiButtonState: the hover and press of a push button, shared by the
//  brush button and the text button.
//
//  idle -> hover (the mouse over it) -> pressed (a press inside it while its
//  window has the focus) -> released (the action is due). Moving off a
//  button that is not sticky lets go of both, so a release elsewhere runs
//  nothing; a modal window of another owner on top lets go every frame.
//------------------------------------------------------------------------------
#include "mathlib/vector2.h"

class nGuiWidget;

class nGuiButtonState
{
public:
    nGuiButtonState();

    /// once per frame, before the widget's own frame
    void Frame(nGuiWidget* button);
    /// the button's press: when it starts (inside, its window focused)
    /// the click sound and the widget's press follow, and the answer is true
    bool ButtonDown(nGuiWidget* button, const vector2& mousePos);
    /// the release of a press: the widget's release, then the action
    void ButtonUp(nGuiWidget* button, const vector2& mousePos);

    bool IsHover() const { return this->hover; }
    bool IsPressed() const { return this->pressed; }

private:
    bool hover;
    bool pressed;
};

#endif

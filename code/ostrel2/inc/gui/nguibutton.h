#ifndef N_GUIBUTTON_H
#define N_GUIBUTTON_H
//------------------------------------------------------------------------------
//  nGuiButton: a brush button. It highlights while the mouse is over it,
//  plays the skin sound "ButtonClick" when pressed and runs its action when
//  released while still pressed. Moving off a button that is not sticky
//  lets go of the press, so releasing elsewhere does nothing.
//
//  A button reacts only while its window has the focus, and not at all
//  while another window on top of the root window is modal. Its children
//  are not drawn.
//------------------------------------------------------------------------------
#include "gui/nguiwidget.h"

class nGuiButton : public nGuiWidget
{
public:
    nGuiButton();

    bool Render() override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnButtonUp(const vector2& mousePos) override;
    void OnFrame() override;

    bool IsHighlighted() const { return this->highlighted; }
    bool IsPressed() const { return this->pressed; }

protected:
    ~nGuiButton() override;

    /// the brush for the button's state
    nGuiBrush& CurrentBrush();

    bool highlighted;
    bool pressed;
};

#endif

#ifndef N_GUIBUTTON_H
#define N_GUIBUTTON_H
//------------------------------------------------------------------------------
//  nGuiButton: a brush button. It highlights while the mouse is over it,
//  plays the skin sound "ButtonClick" when pressed and runs its action when
//  released while still pressed (see nGuiButtonState). Its children are not
//  drawn.
//------------------------------------------------------------------------------
#include "gui/nguibuttonstate.h"
#include "gui/nguiwidget.h"

class nGuiButton : public nGuiWidget
{
public:
    nGuiButton();

    bool Render() override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnButtonUp(const vector2& mousePos) override;
    void OnFrame() override;

    bool IsHighlighted() const { return this->state.IsHover(); }
    bool IsPressed() const { return this->state.IsPressed(); }

protected:
    ~nGuiButton() override;

    nGuiButtonState state;
};

#endif

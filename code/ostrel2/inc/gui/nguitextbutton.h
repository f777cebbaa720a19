#ifndef N_GUITEXTBUTTON_H
#define N_GUITEXTBUTTON_H
//------------------------------------------------------------------------------
//  nGuiTextButton: a push button with a text: the brush button's hover,
//  press, click sound and action on release (nGuiButtonState), drawn as a
//  text label whose text shifts while pressed.
//------------------------------------------------------------------------------
#include "gui/nguibuttonstate.h"
#include "gui/nguitextlabel.h"

class nGuiTextButton : public nGuiTextLabel
{
public:
    nGuiTextButton();

    bool Render() override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnButtonUp(const vector2& mousePos) override;
    void OnFrame() override;

    bool IsHover() const { return this->state.IsHover(); }
    bool IsPressed() const { return this->state.IsPressed(); }

protected:
    ~nGuiTextButton() override;

    nGuiButtonState state;
};

#endif

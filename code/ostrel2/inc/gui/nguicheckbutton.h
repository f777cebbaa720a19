#ifndef N_GUICHECKBUTTON_H
#define N_GUICHECKBUTTON_H
//------------------------------------------------------------------------------
//  nGuiCheckButton: a text button with an on/off state that each click
//  flips; the click runs the action and plays "ButtonClick". It shows the
//  pressed look while on. An owner (an option group) may keep the
//  mouse-over flag for it.
//------------------------------------------------------------------------------
#include "gui/nguitextlabel.h"

class nGuiCheckButton : public nGuiTextLabel
{
public:
    nGuiCheckButton();

    bool Render() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    bool OnButtonDown(const vector2& mousePos) override;

    /// no command runs and no event is posted
    void SetState(bool b) { this->state = b; }
    bool GetState() const { return this->state; }
    void SetMouseOver(bool b) { this->mouseOver = b; }
    bool GetMouseOver() const { return this->mouseOver; }
    /// mouse moves then leave the mouse-over flag alone
    void SetMouseOverByOwner(bool b) { this->mouseOverByOwner = b; }

protected:
    ~nGuiCheckButton() override;

    bool state;
    bool mouseOverByOwner;
};

#endif

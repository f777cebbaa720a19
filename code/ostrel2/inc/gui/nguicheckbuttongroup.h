#ifndef N_GUICHECKBUTTONGROUP_H
#define N_GUICHECKBUTTONGROUP_H
//------------------------------------------------------------------------------
//  nGuiCheckButtonGroup: a one-of-n group of check buttons, its children,
//  counted in child order from 0. A click turns the clicked button on and
//  every other off, runs the buttons' and then the group's action; inside a
//  group a click never turns a button off and plays no sound.
//
//  The script class is registered under "nguicheckbutton", so the group is
//  a check button in C++ too: every check-button command or cast that
//  reaches a group stays inside its own memory. Children that are no check
//  buttons are passed over and not counted.
//------------------------------------------------------------------------------
#include "gui/nguicheckbutton.h"

class nClass;

class nGuiCheckButtonGroup : public nGuiCheckButton
{
public:
    nGuiCheckButtonGroup();

    /// the children only
    bool Render() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    bool OnButtonDown(const vector2& mousePos) override;
    /// over any child
    bool Inside(const vector2& p) override;

    /// turns the button of that index on and the others off; an index no
    /// button has turns all off and is fatal
    void SetOnButtonIndex(int index);
    /// the first button that is on, or -1
    int GetOnButtonIndex();

protected:
    ~nGuiCheckButtonGroup() override;

    /// the first and next child that is a check button, or null
    nGuiCheckButton* FirstButton() const;
    nGuiCheckButton* NextButton(nGuiCheckButton* button) const;

    nClass* checkButtonClass;
};

#endif

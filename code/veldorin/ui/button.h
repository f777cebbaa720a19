#ifndef UI_BUTTON_H
#define UI_BUTTON_H
//------------------------------------------------------------------------------
//  UI::Button
//
//  A control that raises its event ("plGuiEvent") when the left button is
//  pressed and released over it; a right press in between cancels the
//  click. It shows one of its node's children "normal", "pressed",
//  "mouseover" and "disabled" (each optional) by their active flags, and
//  does not render child elements.
//------------------------------------------------------------------------------
#include "ui/control.h"

namespace UI
{
class Button : public Control
{
    VL_DECLARE_FACTORY(Button)
public:
    enum State
    {
        Normal = 0,
        Pressed,
        MouseOver,
        Disabled,

        NumStates,
    };

    Button();
    virtual ~Button();

    /// reads the event name and finds the state nodes
    void OnCreate(Element* parent) override;
    /// activates the state node that fits
    void OnRender() override;
    bool OnMouseMove(const vector2& mousePos) override;
    bool OnLeftButtonDown(const vector2& mousePos) override;
    /// true when it raised the event
    bool OnLeftButtonUp(const vector2& mousePos) override;
    /// true when it cancelled a pending click
    bool OnRightButtonDown(const vector2& mousePos) override;

    const nString& GetEventName() const { return this->eventName; }
    bool IsMouseOver() const { return this->mouseOver; }
    bool IsPressed() const { return this->pressed; }
    /// null where the node has no such child
    nTransformNode* GetStateNode(State s) const { return this->stateNodes[s].get_unsafe(); }

private:
    void ActivateStateNode(State s);

    nString eventName;
    bool mouseOver;
    bool pressed;
    nRef<nTransformNode> stateNodes[NumStates];
};
}
#endif

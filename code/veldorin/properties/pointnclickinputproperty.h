#ifndef PROPERTIES_POINTNCLICKINPUTPROPERTY_H
#define PROPERTIES_POINTNCLICKINPUTPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::PointNClickInputProperty
//
//  Point-and-click control of the input focus entity: a left click walks
//  it to the point under the mouse (held down, the walk is renewed every
//  0.25 s of input time), a right click stops it, the middle button held
//  orbits its camera and the wheel zooms it. It only sends messages to its
//  own entity; a movement property and a camera property there act on
//  them.
//------------------------------------------------------------------------------
#include "properties/inputproperty.h"

namespace Properties
{
class PointNClickInputProperty : public InputProperty
{
    VL_DECLARE_FACTORY(PointNClickInputProperty)
public:
    PointNClickInputProperty();
    virtual ~PointNClickInputProperty();

    /// the mouse's buttons and wheel while the entity has the input focus
    void OnBeginFrame() override;

    virtual void OnLmbDown();
    virtual void OnLmbPressed();
    virtual void OnRmbDown();
    virtual void OnMmbPressed();
    virtual void OnMouseWheelUp();
    virtual void OnMouseWheelDown();

    /// input time of the last walk order
    double GetMoveGotoTime() const { return this->moveGotoTime; }

private:
    /// a walk to the point under the mouse, when the mouse points at one
    void SendMoveGoto();

    double moveGotoTime;
};
}
#endif

#ifndef PROPERTIES_THIRDPERSONINPUTPROPERTY_H
#define PROPERTIES_THIRDPERSONINPUTPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::ThirdPersonInputProperty
//
//  Free flight behind the ship: keys thrust in the ship's own frame, the mouse
//  yaws and pitches, two keys roll, the mouse buttons fire the chain gun
//  (slot 0) and the rocket launcher (slot 1), the wheel zooms the camera.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "ky/shipcontrols.h"
#include "properties/inputproperty.h"

namespace Properties
{
class ThirdPersonInputProperty : public InputProperty
{
    VL_DECLARE_FACTORY(ThirdPersonInputProperty)
public:
    ThirdPersonInputProperty();
    virtual ~ThirdPersonInputProperty();

    /// the input while the entity has the focus, then the movement
    void OnBeginFrame() override;

    const ShipControls& GetControls() const { return this->controls; }

private:
    ShipControls controls;
};
}
#endif

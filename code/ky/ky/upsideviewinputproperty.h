#ifndef PROPERTIES_UPSIDEVIEWINPUTPROPERTY_H
#define PROPERTIES_UPSIDEVIEWINPUTPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::UpSideViewInputProperty
//
//  Flight seen from above: keys thrust in the ship's own frame, the mouse
//  yaws, the keys or the wheel zoom. No weapons.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "ky/shipcontrols.h"
#include "properties/inputproperty.h"

namespace Properties
{
class UpSideViewInputProperty : public InputProperty
{
    VL_DECLARE_FACTORY(UpSideViewInputProperty)
public:
    UpSideViewInputProperty();
    virtual ~UpSideViewInputProperty();

    /// the input while the entity has the focus, then the movement
    void OnBeginFrame() override;

    const ShipControls& GetControls() const { return this->controls; }

private:
    ShipControls controls;
};
}
#endif

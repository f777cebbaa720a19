#ifndef PROPERTIES_SIDEVIEWINPUTPROPERTY_H
#define PROPERTIES_SIDEVIEWINPUTPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::SideViewInputProperty
//
//  Flight in the world's y-z plane, seen from the side: left and right keys
//  thrust along z, forward and backward along y, in world space. No turning
//  (the spin sent is zero), no weapons; the keys or the wheel zoom.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "ky/shipcontrols.h"
#include "properties/inputproperty.h"

namespace Properties
{
class SideViewInputProperty : public InputProperty
{
    VL_DECLARE_FACTORY(SideViewInputProperty)
public:
    SideViewInputProperty();
    virtual ~SideViewInputProperty();

    /// the input while the entity has the focus, then the movement
    void OnBeginFrame() override;

    const ShipControls& GetControls() const { return this->controls; }

private:
    ShipControls controls;
};
}
#endif

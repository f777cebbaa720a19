#ifndef PROPERTIES_SIDECHASECAMERAPROPERTY_H
#define PROPERTIES_SIDECHASECAMERAPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::SideChaseCameraProperty
//
//  The side view of the fixed-view stages: the camera looks along -X at a
//  fixed height from 5 x distance + 20 units, and follows the ship's Z
//  position only when the ship leaves a dead zone of 3 x distance + 5
//  around it. Messages, focus, zoom and reset are the chase camera's; its
//  type record names the camera property as parent, so type queries for
//  a chase camera do not find it.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "properties/chasecameraproperty.h"

namespace Properties
{
class SideChaseCameraProperty : public ChaseCameraProperty
{
    VL_DECLARE_FACTORY(SideChaseCameraProperty)
public:
    SideChaseCameraProperty();
    virtual ~SideChaseCameraProperty();

    /// the chase camera's, then distance 15 and at most 15
    void SetupDefaultAttributes() override;
    /// the placement from the side
    void UpdateCamera() override;
};
}
#endif

#ifndef PROPERTIES_UPSIDECHASECAMERAPROPERTY_H
#define PROPERTIES_UPSIDECHASECAMERAPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::UpSideChaseCameraProperty
//
//  The top view of the fixed-view stages: the camera sits above and behind
//  the ship in the ship's own frame, looks down, and tilts forward more the
//  further it is zoomed out (0.1 radians per unit of distance). Messages,
//  focus, zoom and reset are the chase camera's; its type record names the
//  camera property as parent, so type queries for a chase camera do not
//  find it.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "properties/chasecameraproperty.h"

namespace Properties
{
class UpSideChaseCameraProperty : public ChaseCameraProperty
{
    VL_DECLARE_FACTORY(UpSideChaseCameraProperty)
public:
    UpSideChaseCameraProperty();
    virtual ~UpSideChaseCameraProperty();

    /// the chase camera's, then distance 11 and at most 15
    void SetupDefaultAttributes() override;
    /// the placement from above
    void UpdateCamera() override;
};
}
#endif

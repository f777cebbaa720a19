#ifndef PROPERTIES_CAMERAPROPERTY_H
#define PROPERTIES_CAMERAPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::CameraProperty
//
//  Placeholder until the standard properties are built: ties its entity to
//  the focus manager's camera focus and mirrors the focus in the entity's
//  Attr::CameraFocus; it moves no camera yet.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/property.h"

namespace Properties
{
class CameraProperty : public Game::Property
{
    VL_DECLARE_FACTORY(CameraProperty)
public:
    CameraProperty();
    virtual ~CameraProperty();

    int GetActiveEntityPools() const override;
    void SetupDefaultAttributes() override;
    /// takes the camera focus when the entity's attribute says it had it
    void OnActivate() override;
    /// gives the camera focus up when it has it
    void OnDeactivate() override;
    /// the focus manager's calls
    virtual void OnObtainCameraFocus();
    virtual void OnLoseCameraFocus();
    virtual bool HasCameraFocus() const;
};
}
#endif

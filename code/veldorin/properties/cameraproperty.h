#ifndef PROPERTIES_CAMERAPROPERTY_H
#define PROPERTIES_CAMERAPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::CameraProperty
//
//  Makes its entity a candidate for the camera focus, which the focus
//  manager hands to one entity at a time. While the entity holds it, the
//  property shakes the current graphics level's camera by the shake
//  effects near it and moves the audio listener with the camera. Derived
//  cameras place the camera before this runs. The focus is mirrored in
//  Attr::CameraFocus, so a saved world keeps it.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/property.h"
#include "vfx/camerashake.h"

namespace Graphics
{
class CameraEntity;
}

namespace Properties
{
class CameraProperty : public Game::Property
{
    VL_DECLARE_FACTORY(CameraProperty)
public:
    CameraProperty();
    virtual ~CameraProperty();

    /// live entities only
    int GetActiveEntityPools() const override;
    /// Attr::CameraFocus true, Attr::FieldOfView 60 degrees
    void SetupDefaultAttributes() override;
    /// asks for the camera focus when the entity's attribute says it has it
    void OnActivate() override;
    /// gives the camera focus up when it has it
    void OnDeactivate() override;
    /// while focused: the camera shake, then the listener
    void OnRender() override;
    /// the focus manager's calls; obtaining sets the camera's angle of view
    virtual void OnObtainCameraFocus();
    virtual void OnLoseCameraFocus();
    virtual bool HasCameraFocus() const;

    const VFX::CameraShake& GetCameraShake() const { return this->cameraShake; }

protected:
    /// whether the focus manager's camera focus entity is this entity
    bool IsCameraFocusEntity() const;
    /// the current graphics level's camera; none is fatal
    static Graphics::CameraEntity* GetCamera();
    /// the audio listener takes the transform; no listener is fatal
    static void UpdateAudioListener(const matrix44& transform);

private:
    VFX::CameraShake cameraShake;
};
}
#endif

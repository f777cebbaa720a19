#ifndef PROPERTIES_VIDEOCAMERAPROPERTY_H
#define PROPERTIES_VIDEOCAMERAPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::VideoCameraProperty
//
//  A viewer's camera: while its entity holds the input focus, the mouse
//  orbits, pans and zooms the level's camera about a centre of interest
//  through an orbit camera control, driven by the engine input states the
//  start-up script maps ("vwrReset", "lmbPressed", "mmbPressed",
//  "rmbPressed" and the sliders "vwrLeft", "vwrRight", "vwrUp",
//  "vwrDown"). An entity that plays an animation path (Attr::AnimPath)
//  moves the camera by its Message::UpdateTransform instead.
//------------------------------------------------------------------------------
#include "properties/cameraproperty.h"
#include "toolkit/norbitcameracontrol.h"

namespace Properties
{
class VideoCameraProperty : public CameraProperty
{
    VL_DECLARE_FACTORY(VideoCameraProperty)
public:
    VideoCameraProperty();
    virtual ~VideoCameraProperty();

    /// Message::UpdateTransform
    bool Accepts(Message::Msg* msg) override;
    /// the message's transform to the level's camera
    void HandleMessage(Message::Msg* msg) override;
    /// the camera property's, then the centre of interest and up vector
    void SetupDefaultAttributes() override;
    /// the control starts at the entity's position
    void OnActivate() override;
    /// the control, the camera, then the shake
    void OnRender() override;
    virtual nOrbitCameraControl& GetCameraControl() { return this->cameraControl; }

    /// the eight engine input states into the control
    static void ReadViewerInput(nOrbitCameraControl& control);
    /// whether the entity plays an animation path
    static bool HasAnimPath(Game::Entity* entity);
    /// the viewer cameras take Message::UpdateTransform only
    static bool HandlesUpdateTransform(Message::Msg* msg);
    /// the camera takes the transform of a Message::UpdateTransform
    static void HandleUpdateTransform(Message::Msg* msg);

protected:
    /// whether the focus manager's input focus entity is this entity
    bool IsInputFocusEntity() const;

private:
    nOrbitCameraControl cameraControl;
};
}
#endif

#ifndef PROPERTIES_VIDEOCAMERAPROPERTY2_H
#define PROPERTIES_VIDEOCAMERAPROPERTY2_H
//------------------------------------------------------------------------------
//  Properties::VideoCameraProperty2
//
//  The viewer's camera of a tool that shares the mouse with other work: it
//  reads the viewer input only while the control key ("ctrlPressed") is
//  held, and keeps moving with what it read last when the key is let go.
//  It starts where the entity's transform places it, looking along the
//  transform's -z axis, and takes its projection from the entity's
//  attributes: the film aspect, the clip planes and, when the entity has
//  one, the projection matrix itself.
//------------------------------------------------------------------------------
#include "properties/cameraproperty.h"
#include "toolkit/norbitcameracontrol.h"

namespace Properties
{
class VideoCameraProperty2 : public CameraProperty
{
    VL_DECLARE_FACTORY(VideoCameraProperty2)
public:
    VideoCameraProperty2();
    virtual ~VideoCameraProperty2();

    /// Message::UpdateTransform
    bool Accepts(Message::Msg* msg) override;
    /// the message's transform to the level's camera
    void HandleMessage(Message::Msg* msg) override;
    /// the camera property's, then aspect and clip planes
    void SetupDefaultAttributes() override;
    /// places the camera at the entity's transform, the control with it
    void OnActivate() override;
    /// the projection from the attributes
    void OnObtainCameraFocus() override;
    /// the control, the camera, then the shake
    void OnRender() override;

    const nOrbitCameraControl& GetCameraControl() const { return this->cameraControl; }

private:
    nOrbitCameraControl cameraControl;
};
}
#endif

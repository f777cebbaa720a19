#ifndef PROPERTIES_SIMPLECAMERAPROPERTY_H
#define PROPERTIES_SIMPLECAMERAPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::SimpleCameraProperty
//
//  A free-flying camera: while its entity holds the camera focus, the orbit
//  and move messages of a frame add up and turn and move the level's
//  camera once when the frame renders. Each message counts once, whatever
//  the frame time; an unfocused simple camera takes no messages.
//------------------------------------------------------------------------------
#include "mathlib/vector.h"
#include "properties/cameraproperty.h"

namespace Properties
{
class SimpleCameraProperty : public CameraProperty
{
    VL_DECLARE_FACTORY(SimpleCameraProperty)
public:
    SimpleCameraProperty();
    virtual ~SimpleCameraProperty();

    /// CameraOrbit and MoveDirection, only while focused
    bool Accepts(Message::Msg* msg) override;
    void HandleMessage(Message::Msg* msg) override;
    /// the frame's turns and moves into the camera and the listener
    void OnRender() override;

private:
    /// horizontal and vertical orbit of the frame
    float orbitHorizontal;
    float orbitVertical;
    vector3 move;
    const float horizontalFactor;
    const float verticalFactor;
    const float moveSpeed;
};
}
#endif

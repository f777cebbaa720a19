//------------------------------------------------------------------------------
//  ky/shipcontrols.cc
//------------------------------------------------------------------------------
#include "ky/shipcontrols.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "input/server.h"
#include "managers/focusmanager.h"
#include "msg/cameradistance.h"
#include "msg/movedirection.h"
#include "msg/moverotate.h"
#include "msg/movesetvelocity.h"

namespace
{
/// what remains of the input vectors after a frame
const float Decay = 0.9f;

// Sent asynchronously, so the change waits in the camera entity's queue; a negative change brings
// it closer, a positive one moves it away, and without a camera focus entity nothing is sent.
void SendCameraDistance(float change)
{
    Game::Entity* camera = Managers::FocusManager::Instance()->GetCameraFocusEntity();
    if (camera)
    {
        Ptr<Message::CameraDistance> msg = Message::CameraDistance::Create();
        msg->relativeDistanceChange = change;
        camera->SendAsync(msg);
    }
}
}

//------------------------------------------------------------------------------
void ShipControls::ZoomIn()
{
    SendCameraDistance(-1.0f);
}

void ShipControls::ZoomOut()
{
    SendCameraDistance(1.0f);
}

//------------------------------------------------------------------------------
bool ShipControls::IsHeld(const char* mapping, const char* arrowMapping)
{
    // True both on the frame the button went down and while it stays pressed, through either the
    // main mapping or the arrow mapping.
    Input::Server* input = Input::Server::Instance();
    return input->GetButtonDown(mapping) || input->GetButtonPressed(mapping) || input->GetButtonDown(arrowMapping) ||
           input->GetButtonPressed(arrowMapping);
}

//------------------------------------------------------------------------------
float ShipControls::Slider(const char* mapping)
{
    // For example, a slider reading of 0.8 gives 0.4.
    return 0.5f * Input::Server::Instance()->GetSlider(mapping);
}

//------------------------------------------------------------------------------
void ShipControls::ReadThrustKeys()
{
    // Each held key adds one step per frame, and opposite keys held together cancel out; with the
    // decay, a held forward key gives z = -1, -1.9, -2.71 and so on, toward -10.
    if (IsHeld("moveLeft", "moveLeftAr"))
    {
        this->ThrustLeft();
    }
    if (IsHeld("moveRight", "moveRightAr"))
    {
        this->ThrustRight();
    }
    if (IsHeld("moveForward", "moveForwardAr"))
    {
        this->ThrustForward();
    }
    if (IsHeld("moveBackward", "moveBackwardAr"))
    {
        this->ThrustBackward();
    }
}

//------------------------------------------------------------------------------
void ShipControls::ReadZoom()
{
    Input::Server* input = Input::Server::Instance();
    if (input->GetButtonClicked("mouseWheelUp") || input->GetButtonClicked("zoomIn"))
    {
        ZoomIn();
    }
    if (input->GetButtonClicked("mouseWheelDown") || input->GetButtonClicked("zoomOut"))
    {
        ZoomOut();
    }
}

//------------------------------------------------------------------------------
/**
    The ship handles its queue in this order, so each direction is scaled by
    the previous frame's speed.
*/
void ShipControls::SendMovement(Game::Entity* entity, bool thrustInShipFrame)
{
    // This is the entity's transform attribute before this frame's messages are handled, so it is
    // the pose left by the last physics step.
    const matrix44& transform = entity->GetMatrix44(Attr::Transform);
    Ptr<Message::MoveDirection> direction = Message::MoveDirection::Create();
    // With thrustInShipFrame, the thrust is rotated by the ship's orientation into world space;
    // otherwise it is sent in world axes as it is.
    direction->direction = thrustInShipFrame ? transform.TransformDirection(this->thrust) : this->thrust;
    direction->faceDirection = false;
    direction->cameraRelative = false;
    entity->SendAsync(direction);

    Ptr<Message::MoveSetVelocity> velocity = Message::MoveSetVelocity::Create();
    // The speed share is the thrust's length, so a forward key held until it settles at z = -10
    // asks for a share of 10.
    velocity->relVelocity = this->thrust.Len();
    entity->SendAsync(velocity);

    Ptr<Message::MoveRotate> rotate = Message::MoveRotate::Create();
    // Turn is always rotated into world space, whatever the thrust flag says.
    rotate->angles = transform.TransformDirection(this->turn);
    entity->SendAsync(rotate);

    // The decay comes after sending, so this frame's key presses count in full; a step of 1
    // becomes 0.9 in the next frame if no key adds to it.
    this->thrust *= Decay;
    this->turn *= Decay;
}

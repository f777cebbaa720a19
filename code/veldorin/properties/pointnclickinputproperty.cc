//------------------------------------------------------------------------------
//  properties/pointnclickinputproperty.cc
//------------------------------------------------------------------------------
#include "properties/pointnclickinputproperty.h"

#include "game/entity.h"
#include "game/inputtimesource.h"
#include "input/server.h"
#include "managers/envquerymanager.h"
#include "managers/focusmanager.h"
#include "msg/cameradistance.h"
#include "msg/cameraorbit.h"
#include "msg/movegoto.h"
#include "msg/movestop.h"

// Registers the class under its own name with InputProperty as its parent class in the factory.
VL_IMPLEMENT_FACTORY(Properties::PointNClickInputProperty, Properties::InputProperty)

namespace Properties
{
namespace
{
/// held down, the left button renews the walk this often (input seconds)
const double MoveGotoInterval = 0.25;
}

// Starting at 0, the first held-button check compares the input time against 0 until a walk order
// has been sent.
PointNClickInputProperty::PointNClickInputProperty() :
    moveGotoTime(0.0)
{
}

PointNClickInputProperty::~PointNClickInputProperty()
{
}

void PointNClickInputProperty::OnBeginFrame()
{
    // Entities without the input focus read no mouse input at all. The base class still gets its
    // OnBeginFrame below.
    if (Managers::FocusManager::Instance()->GetInputFocusEntity() == this->GetEntity())
    {
        Input::Server* input = Input::Server::Instance();
        // The else makes the frame in which the button goes down send a single walk through
        // OnLmbDown, not also a renewal through OnLmbPressed.
        if (input->GetButtonDown("mouseLMB"))
        {
            this->OnLmbDown();
        }
        else if (input->GetButtonPressed("mouseLMB"))
        {
            this->OnLmbPressed();
        }
        if (input->GetButtonPressed("mouseMMB"))
        {
            this->OnMmbPressed();
        }
        if (input->GetButtonDown("mouseRMB"))
        {
            this->OnRmbDown();
        }
        if (input->GetButtonClicked("mouseWheelUp"))
        {
            this->OnMouseWheelUp();
        }
        if (input->GetButtonClicked("mouseWheelDown"))
        {
            this->OnMouseWheelDown();
        }
    }
    // The base class runs after the mouse handlers of this frame.
    InputProperty::OnBeginFrame();
}

void PointNClickInputProperty::SendMoveGoto()
{
    Managers::EnvQueryManager* envQuery = Managers::EnvQueryManager::Instance();
    // Without a hit nothing is sent and moveGotoTime stays old, so a held button tries again on
    // the next frame.
    if (!envQuery->HasMouseIntersection())
    {
        return;
    }
    Ptr<Message::MoveGoto> msg = Message::MoveGoto::Create();
    msg->position = envQuery->GetMouseIntersectionPoint();
    this->GetEntity()->SendAsync(msg);
    // Stamped in input time, so the renewal interval counts input seconds.
    this->moveGotoTime = Game::InputTimeSource::Instance()->GetTime();
}

void PointNClickInputProperty::OnLmbDown()
{
    this->SendMoveGoto();
}

void PointNClickInputProperty::OnLmbPressed()
{
    // Strictly greater: after a walk at 10.0, a held button at 10.2 sends nothing (0.2 is not over
    // 0.25), and at 10.3 it sends again.
    if (Game::InputTimeSource::Instance()->GetTime() - this->moveGotoTime > MoveGotoInterval)
    {
        this->SendMoveGoto();
    }
}

void PointNClickInputProperty::OnMmbPressed()
{
    Input::Server* input = Input::Server::Instance();
    Ptr<Message::CameraOrbit> msg = Message::CameraOrbit::Create();
    // Left minus right. For example, left 3 and right 0 gives +3. The vertical value is up minus
    // down in the same way.
    msg->horizontalRotation = input->GetSlider("mouseLeft") - input->GetSlider("mouseRight");
    msg->verticalRotation = input->GetSlider("mouseUp") - input->GetSlider("mouseDown");
    this->GetEntity()->SendAsync(msg);
}

void PointNClickInputProperty::OnRmbDown()
{
    // Nothing here clears moveGotoTime, so a held left button may renew the walk once the interval
    // has passed.
    Ptr<Message::MoveStop> msg = Message::MoveStop::Create();
    this->GetEntity()->SendAsync(msg);
}

void PointNClickInputProperty::OnMouseWheelUp()
{
    Ptr<Message::CameraDistance> msg = Message::CameraDistance::Create();
    // Wheel up sends -1 and wheel down sends +1; the camera property decides what a unit of change
    // means.
    msg->relativeDistanceChange = -1.0f;
    this->GetEntity()->SendAsync(msg);
}

void PointNClickInputProperty::OnMouseWheelDown()
{
    Ptr<Message::CameraDistance> msg = Message::CameraDistance::Create();
    msg->relativeDistanceChange = 1.0f;
    this->GetEntity()->SendAsync(msg);
}
}

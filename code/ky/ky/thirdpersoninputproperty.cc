//------------------------------------------------------------------------------
//  ky/thirdpersoninputproperty.cc
//------------------------------------------------------------------------------
#include "ky/thirdpersoninputproperty.h"

#include "game/entity.h"
#include "input/server.h"
#include "ky/firemsg.h"
#include "managers/focusmanager.h"

VL_IMPLEMENT_FACTORY(Properties::ThirdPersonInputProperty, Properties::InputProperty)

namespace Properties
{
namespace
{
/// a new message for each switch of a weapon
void SendFire(Game::Entity* entity, bool firing, int weaponSlot)
{
    Ptr<Message::FireMsg> msg = Message::FireMsg::Create();
    msg->firing = firing;
    msg->weaponSlot = weaponSlot;
    // The message is sent asynchronously, so the entity's handlers see it after this call returns,
    // not during the input read.
    entity->SendAsync(msg);
}
}

//------------------------------------------------------------------------------
ThirdPersonInputProperty::ThirdPersonInputProperty()
{
}

ThirdPersonInputProperty::~ThirdPersonInputProperty()
{
}

//------------------------------------------------------------------------------
/**
    A button pressed and released in one frame fires on and off at once.
*/
void ThirdPersonInputProperty::OnBeginFrame()
{
    Game::Entity* entity = this->GetEntity();
    // Only the entity with input focus reads the devices. Other entities skip the reading but
    // still send their movement below.
    if (Managers::FocusManager::Instance()->GetInputFocusEntity() == entity)
    {
        ShipControls& c = this->controls;
        Input::Server* input = Input::Server::Instance();
        // Left and right, and up and down, come in as separate sliders, so each direction gets its
        // own value.
        c.YawLeft(ShipControls::Slider("mouseLeft"));
        c.YawRight(ShipControls::Slider("mouseRight"));
        c.PitchUp(ShipControls::Slider("mouseUp"));
        c.PitchDown(ShipControls::Slider("mouseDown"));
        // Down is checked before up for each button. A press and a release in the same frame
        // therefore send firing true and then false for that slot. The left button drives slot 0
        // and the right button drives slot 1.
        if (input->GetButtonDown("mouseLMB"))
        {
            SendFire(entity, true, 0);
        }
        if (input->GetButtonUp("mouseLMB"))
        {
            SendFire(entity, false, 0);
        }
        if (input->GetButtonDown("mouseRMB"))
        {
            SendFire(entity, true, 1);
        }
        if (input->GetButtonUp("mouseRMB"))
        {
            SendFire(entity, false, 1);
        }
        c.ReadThrustKeys();
        // Each roll is given two input names, and the pair is checked as one.
        if (ShipControls::IsHeld("rollLeft", "rollLeftAr"))
        {
            c.RollLeft();
        }
        if (ShipControls::IsHeld("rollRight", "rollRightAr"))
        {
            c.RollRight();
        }
        ShipControls::ReadZoom();
    }
    // Movement is sent every frame, with or without focus, carrying whatever state the controls
    // hold.
    this->controls.SendMovement(entity, true);
}
}

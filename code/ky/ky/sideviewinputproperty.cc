//------------------------------------------------------------------------------
//  ky/sideviewinputproperty.cc
//------------------------------------------------------------------------------
#include "ky/sideviewinputproperty.h"

#include "game/entity.h"
#include "managers/focusmanager.h"

VL_IMPLEMENT_FACTORY(Properties::SideViewInputProperty, Properties::InputProperty)

namespace Properties
{
//------------------------------------------------------------------------------
SideViewInputProperty::SideViewInputProperty()
{
}

SideViewInputProperty::~SideViewInputProperty()
{
}

//------------------------------------------------------------------------------
/**
    Seen along -x: left is +z, forward is up.
*/
void SideViewInputProperty::OnBeginFrame()
{
    Game::Entity* entity = this->GetEntity();
    // Only the entity with the input focus reads keys; the others still send movement every frame,
    // so their vectors decay to rest.
    if (Managers::FocusManager::Instance()->GetInputFocusEntity() == entity)
    {
        ShipControls& c = this->controls;
        if (ShipControls::IsHeld("moveLeft", "moveLeftAr"))
        {
            // Seen from +x looking along -x, screen left is +z, which is what ThrustBackward adds;
            // right maps to -z, forward to +y and backward to -y.
            c.ThrustBackward();
        }
        if (ShipControls::IsHeld("moveRight", "moveRightAr"))
        {
            c.ThrustForward();
        }
        if (ShipControls::IsHeld("moveForward", "moveForwardAr"))
        {
            c.ThrustUp();
        }
        if (ShipControls::IsHeld("moveBackward", "moveBackwardAr"))
        {
            c.ThrustDown();
        }
        ShipControls::ReadZoom();
    }
    // False sends the thrust in world axes without rotation; nothing here changes the turn, so the
    // spin sent stays zero.
    this->controls.SendMovement(entity, false);
}
}

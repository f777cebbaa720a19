//------------------------------------------------------------------------------
//  ky/upsideviewinputproperty.cc
//------------------------------------------------------------------------------
#include "ky/upsideviewinputproperty.h"

#include "game/entity.h"
#include "managers/focusmanager.h"

VL_IMPLEMENT_FACTORY(Properties::UpSideViewInputProperty, Properties::InputProperty)

namespace Properties
{
//------------------------------------------------------------------------------
UpSideViewInputProperty::UpSideViewInputProperty()
{
}

UpSideViewInputProperty::~UpSideViewInputProperty()
{
}

//------------------------------------------------------------------------------
void UpSideViewInputProperty::OnBeginFrame()
{
    Game::Entity* entity = this->GetEntity();
    // Only the entity with input focus reads the devices. The others keep their last controls.
    if (Managers::FocusManager::Instance()->GetInputFocusEntity() == entity)
    {
        ShipControls& c = this->controls;
        // Only yaw is read from the mouse here. There is no pitch, roll or fire input in this
        // view.
        c.YawLeft(ShipControls::Slider("mouseLeft"));
        c.YawRight(ShipControls::Slider("mouseRight"));
        c.ReadThrustKeys();
        ShipControls::ReadZoom();
    }
    // Movement is sent every frame, even without focus, so the ship keeps moving under its last
    // controls.
    this->controls.SendMovement(entity, true);
}
}

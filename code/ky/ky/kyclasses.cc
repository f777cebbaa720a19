//------------------------------------------------------------------------------
//  KyClasses
//------------------------------------------------------------------------------
#include "ky/kyclasses.h"
#include "foundation/factory.h"
#include "ky/aiproperty.h"
#include "ky/chaingunproperty.h"
#include "ky/damagevolumeproperty.h"
#include "ky/firemsg.h"
#include "ky/ggmanager.h"
#include "ky/healthmsg.h"
#include "ky/healthproperty.h"
#include "ky/levelmanager.h"
#include "ky/menuproperty.h"
#include "ky/respawn.h"
#include "ky/respawnproperty.h"
#include "ky/rlproperty.h"
#include "ky/rocketproperty.h"
#include "ky/sidechasecameraproperty.h"
#include "ky/sideviewinputproperty.h"
#include "ky/spaceshipentity.h"
#include "ky/spaceshipphysicsproperty.h"
#include "ky/thirdpersoninputproperty.h"
#include "ky/upsidechasecameraproperty.h"
#include "ky/upsideviewinputproperty.h"

// Registers every message, property, manager and entity class included above with the factory, one
// RegisterWithFactory call each, so each can be created through it.
void KyClasses(Foundation::Factory* factory)
{
    // the game's properties and managers join here as they are written
    if (!factory->AddModule("ky"))
    {
        // When AddModule returns false the function returns before any registration, leaving all
        // twenty classes unregistered by this call.
        return;
    }
    // Message classes first: HealthMsg is what HealthProperty accepts, and Respawn is what
    // LevelManager sends to its respawn points.
    Message::FireMsg::RegisterWithFactory(factory);
    Message::HealthMsg::RegisterWithFactory(factory);
    Message::Respawn::RegisterWithFactory(factory);
    // RespawnProperty is the one LevelManager looks for on every point it creates from a stage's
    // respawn template; HealthProperty, DamageVolumeProperty and AIProperty are the ones it tunes.
    Properties::HealthProperty::RegisterWithFactory(factory);
    Properties::DamageVolumeProperty::RegisterWithFactory(factory);
    Properties::RespawnProperty::RegisterWithFactory(factory);
    Properties::ChaingunProperty::RegisterWithFactory(factory);
    Properties::RLProperty::RegisterWithFactory(factory);
    Properties::RocketProperty::RegisterWithFactory(factory);
    Properties::SideChaseCameraProperty::RegisterWithFactory(factory);
    Properties::UpSideChaseCameraProperty::RegisterWithFactory(factory);
    // LevelManager is a singleton; HealthProperty reaches it through Instance() to count kills and
    // mark the stage lost.
    Managers::GGManager::RegisterWithFactory(factory);
    Managers::LevelManager::RegisterWithFactory(factory);
    Physics::SpaceshipEntity::RegisterWithFactory(factory);
    Properties::SpaceshipPhysicsProperty::RegisterWithFactory(factory);
    Properties::ThirdPersonInputProperty::RegisterWithFactory(factory);
    Properties::SideViewInputProperty::RegisterWithFactory(factory);
    Properties::UpSideViewInputProperty::RegisterWithFactory(factory);
    Properties::AIProperty::RegisterWithFactory(factory);
    Properties::MenuProperty::RegisterWithFactory(factory);
}

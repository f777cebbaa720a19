//------------------------------------------------------------------------------
//  ky/healthproperty.cc
//------------------------------------------------------------------------------
#include "ky/healthproperty.h"

#include "game/entity.h"
#include "game/gametimesource.h"
#include "ky/combatfx.h"
#include "ky/healthmsg.h"
#include "ky/levelmanager.h"
#include "managers/entitymanager.h"
#include "managers/focusmanager.h"
#include "msg/gfxsetvisible.h"
#include "properties/cameraproperty.h"
#include "properties/inputproperty.h"
#include "properties/videocameraproperty.h"
#include "variable/nvariableserver.h"

#include <climits>
#include <cmath>
#include <cstring>

VL_IMPLEMENT_FACTORY(Properties::HealthProperty, Game::Property)

namespace Properties
{
namespace
{
// Exact, case-sensitive comparison with each listed name in turn; true at the first match, false
// when none matches.
bool IsOneOf(const char* name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
    {
        if (0 == strcmp(name, n))
        {
            return true;
        }
    }
    return false;
}

/// the player dies once, so each missing piece is said once
void ReportHandOver(const char* what)
{
    n_log_print("Properties::HealthProperty: at the player's death %s\n", what);
}
}

// Health starts at 100, the level at which regeneration stops, so a Player or Enemy only
// regenerates after damage; regenInterval 1.0 gives one point per second of game time.
HealthProperty::HealthProperty() :
    health(100),
    alive(true),
    regenTimer(0.0),
    regenInterval(1.0)
{
}

HealthProperty::~HealthProperty()
{
}

bool HealthProperty::Accepts(Message::Msg* msg)
{
    return msg->CheckId(Message::HealthMsg::Id);
}

void HealthProperty::HandleMessage(Message::Msg* msg)
{
    if (!msg->CheckId(Message::HealthMsg::Id))
    {
        return;
    }
    const Message::HealthMsg* change = static_cast<Message::HealthMsg*>(msg);
    // A relative change scales the current health, so health 80 with amount -0.25 gives -20; the
    // product is taken in double so it is not bound to float range before the clamp below.
    const double amount = change->relative ? double(this->health) * double(change->amount) : double(change->amount);
    // truncated toward zero; a change beyond an int's range stops at its
    // ends rather than wrapping around, and one that is no number is none
    if (!std::isnan(amount))
    {
        // Example: health 50 and amount -7.9 give 50 + (-7) = 43, while an amount of 0.6 adds
        // nothing.
        const double next = double(this->health) + std::trunc(amount);
        this->health = int(std::fmax(double(INT_MIN), std::fmin(double(INT_MAX), next)));
    }
    // The shake follows every accepted message, including healing and a zero or NaN change.
    CombatFx::Shake(this->GetEntity(), 100.0f, 1.0f, 0.1f);
}

void HealthProperty::OnBeginFrame()
{
    Game::Property::OnBeginFrame();
    const char* name = CombatFx::NameOf(this->GetEntity());
    // Regeneration runs only for the names Player and Enemy and stops at 100, since a step from 99
    // reaches 100 and then this check fails; it runs before the death check below.
    if ((this->health <= 99) && IsOneOf(name, {"Player", "Enemy"}))
    {
        this->Regenerate();
    }
    // Death is handled on the frame after health reaches 0 or below, not in HandleMessage;
    // clearing alive makes each listed name die once, while a name in no list passes this check
    // every frame and does nothing.
    if ((this->health > 0) || !this->alive)
    {
        return;
    }
    if (IsOneOf(name, {"EnemyChRl", "EnemyCh", "EnemyRl"}))
    {
        // Enemy ships get a one-second explosion and the big ships below a ten-second one; both
        // are then deleted and counted as kills.
        this->ExplodeShip("examples/ShipExpl", 1.0);
    }
    else if (IsOneOf(name, {"DC0", "DC2", "DC5", "DC7", "BladeBigR"}))
    {
        this->ExplodeShip("examples/BigExpl", 10.0);
    }
    else if (0 == strcmp(name, "Player"))
    {
        this->KillPlayer();
    }
    else if (0 == strcmp(name, "Mine"))
    {
        // A mine only stops counting as alive: no effect, no deletion and no kill.
        this->alive = false;
    }
}

void HealthProperty::Regenerate()
{
    this->regenTimer += Game::GameTimeSource::Instance()->GetFrameTime();
    // The timer resets to 0 instead of keeping the excess, so at most one point per frame: frames
    // of 0.4 s give 0.4, 0.8, 1.2, then one point and 0 again.
    if (this->regenTimer >= this->regenInterval)
    {
        this->regenTimer = 0.0;
        this->health++;
    }
}

void HealthProperty::ExplodeShip(const char* effectName, double duration)
{
    // the deletion takes the property off its entity
    Ptr<HealthProperty> keepThis(this);
    // The entity is held too; the effect and the sound use it before the deletion, and the kill is
    // counted only after it.
    Ptr<Game::Entity> entity = this->GetEntity();
    this->alive = false;
    CombatFx::PlayEffect(effectName, matrix44(), duration, entity);
    CombatFx::PlaySound("ShipExplode", CombatFx::PositionOf(entity));
    Managers::EntityManager::Instance()->DeleteEntity(entity);
    Managers::LevelManager::Instance()->AddKill();
}

void HealthProperty::KillPlayer()
{
    // The player's entity is not deleted; it is hidden by a message and keeps its health property.
    Game::Entity* entity = this->GetEntity();
    CombatFx::PlayEffect("examples/ShipExpl", matrix44(), 2.0, entity);
    CombatFx::Shake(entity, 100.0f, 3.0f, 0.2f);
    // Cleared here so later frames return at the alive check and this death runs once.
    this->alive = false;
    // until the level manager's next level set-up continues it
    Game::GameTimeSource::Instance()->Pause();

    // Read once and used both to place the world camera and to position the explosion sound.
    const matrix44 wreck = CombatFx::TransformOf(entity);
    this->HandOverToWorldCamera(wreck);

    nVariableServer* vars = nVariableServer::Instance();
    // These values stay until a stage of the stage table loads and SetupStage writes the same
    // variables again.
    vars->SetFloatVariable("Saturation", 0.0f);
    vars->SetVectorVariable("Balance", vector4(1.0f, 1.0f, 1.0f, 1.0f));
    vars->SetFloatVariable("HdrBloomScale", 1.4f);
    vars->SetFloatVariable("HdrBrightPassThreshold", 0.0f);
    vars->SetFloatVariable("HdrBrightPassOffset", 1.5f);
    vars->SetVectorVariable("CameraFocus", vector4(0.0f, 0.01f, 0.0f, 0.0f));
    vars->SetFloatVariable("NoiseIntensity", 0.2f);
    vars->SetFloatVariable("NoiseScale", 31.0f);
    vars->SetFloatVariable("NoiseFrequency", 30.0f);

    Ptr<Message::GfxSetVisible> hide = Message::GfxSetVisible::Create();
    hide->visible = false;
    // Sent asynchronously, so the ship disappears when the message is delivered rather than at
    // this line.
    entity->SendAsync(hide);

    Managers::LevelManager* levels = Managers::LevelManager::Instance();
    levels->RemoveCrosshair();
    // The next level's OnLoad clears this flag.
    levels->SetStageLost(true);
    CombatFx::PlaySound("ShipExplode", wreck.Translation());
}

void HealthProperty::HandOverToWorldCamera(const matrix44& wreck)
{
    Ptr<Game::Entity> camera = Managers::EntityManager::Instance()->GetEntityByName("WorldCamera", true);
    if (!camera.isvalid())
    {
        ReportHandOver("no entity 'WorldCamera' takes the view");
        return;
    }
    VideoCameraProperty* video =
        static_cast<VideoCameraProperty*>(camera->FindProperty(&VideoCameraProperty::RTTI));
    if (video)
    {
        // 30 units above the wreck in the ship's own frame, looking at it
        nOrbitCameraControl& control = video->GetCameraControl();
        control.SetDefaultEyePos(wreck.TransformPoint(vector3(0.0f, 30.0f, 0.0f)));
        control.SetDefaultCenterOfInterest(wreck.Translation());
        control.SetDefaultUpVec(wreck.TransformPoint(vector3(0.0f, 0.0f, -1.0f)));
        control.Reset();
    }
    else
    {
        ReportHandOver("'WorldCamera' has no video camera property to look at the wreck");
    }
    // The three parts are independent: a missing video, input or camera property is reported and
    // the remaining parts still happen.
    Managers::FocusManager* focus = Managers::FocusManager::Instance();
    if (camera->HasProperty(&InputProperty::RTTI))
    {
        focus->SetInputFocusEntity(camera);
    }
    else
    {
        ReportHandOver("'WorldCamera' has no input property to take the input");
    }
    if (camera->HasProperty(&CameraProperty::RTTI))
    {
        focus->SetCameraFocusEntity(camera);
    }
    else
    {
        ReportHandOver("'WorldCamera' has no camera property to take the view");
    }
}
}

//------------------------------------------------------------------------------
//  ky/rlproperty.cc
//------------------------------------------------------------------------------
#include "ky/rlproperty.h"

#include "attr/attributes.h"
#include "game/gametimesource.h"
#include "ky/combatfx.h"
#include "ky/firemsg.h"
#include "managers/entitymanager.h"
#include "msg/movedirection.h"

#include <cstring>

VL_IMPLEMENT_FACTORY(Properties::RLProperty, Game::Property)

namespace Properties
{
RLProperty::RLProperty() :
    categoryName("Rocket"),
    templateName("Rocket"),
    reloadTimer(0.0),
    // the single-precision interval, as the timer compares it
    reloadInterval(double(0.7f)),
    firing(false),
    reportedMissingTemplate(false)
{
    // By default the launch points sit 6 units to each side and 7 forward, since forward is -z as
    // Launch's direction shows. OnActivate moves them closer for the player.
    this->launchPoint[0] = vector3(-6.0f, 0.0f, -7.0f);
    this->launchPoint[1] = vector3(6.0f, 0.0f, -7.0f);
}

RLProperty::~RLProperty()
{
}

bool RLProperty::Accepts(Message::Msg* msg)
{
    return msg->CheckId(Message::FireMsg::Id);
}

void RLProperty::HandleMessage(Message::Msg* msg)
{
    if (!msg->CheckId(Message::FireMsg::Id))
    {
        return;
    }
    const Message::FireMsg* fire = static_cast<Message::FireMsg*>(msg);
    // FireMsg also serves other weapon slots; only slot 1 reaches this launcher.
    if (1 != fire->weaponSlot)
    {
        return;
    }
    // a released launcher takes the trigger only once it is loaded
    if (this->firing || this->IsLoaded())
    {
        // A release is always taken while the launcher is firing. A new trigger pulled at a timer
        // of 0.3 is ignored; once the timer is clamped to 0.7, the next FireMsg is taken.
        this->firing = fire->firing;
    }
}

void RLProperty::OnActivate()
{
    // The launch points depend on the entity's name, so only the entity named "Player" gets the
    // narrower pair.
    if (0 == strcmp(CombatFx::NameOf(this->GetEntity()), "Player"))
    {
        this->launchPoint[0] = vector3(-3.0f, 0.0f, -7.0f);
        this->launchPoint[1] = vector3(3.0f, 0.0f, -7.0f);
    }
    Game::Property::OnActivate();
}

void RLProperty::OnBeginFrame()
{
    Game::Property::OnBeginFrame();
    const double frameTime = Game::GameTimeSource::Instance()->GetFrameTime();
    if (this->firing)
    {
        // A loaded launcher holds 0.7, so the first frame after the trigger reaches the interval
        // and fires a pair at once. After that, a pair follows every 0.7 s.
        this->reloadTimer += frameTime;
        if (this->reloadTimer >= this->reloadInterval)
        {
            // The timer restarts at 0 rather than keeping the leftover time, so a long frame fires
            // only one pair.
            this->reloadTimer = 0.0;
            this->Launch(0);
            this->Launch(1);
        }
    }
    else if ((this->reloadTimer >= 0.0) && (this->reloadTimer < this->reloadInterval))
    {
        this->reloadTimer += frameTime;
        if (this->reloadTimer >= this->reloadInterval)
        {
            // From 0, frames of 0.5 and 0.3 give 0.5, then 0.8, which is clamped to 0.7.
            this->reloadTimer = this->reloadInterval;
        }
    }
}

Ptr<Game::Entity> RLProperty::Launch(int index)
{
    n_assert2((0 == index) || (1 == index), "a launcher has a left and a right launch point");
    n_assert(this->templateName.IsValid());
    n_assert(this->categoryName.IsValid());
    // The rocket is made only when the database has the template; otherwise Launch returns null
    // and nothing is placed or sent.
    Ptr<Game::Entity> rocket = CombatFx::MakeFromTemplate(this->categoryName, this->templateName,
                                                          "Properties::RLProperty", this->GetEntity(),
                                                          this->reportedMissingTemplate);
    if (!rocket.isvalid())
    {
        return rocket;
    }
    const matrix44 ship = CombatFx::TransformOf(this->GetEntity());
    // The launch point passes through the ship's full transform. The rocket keeps the ship's
    // orientation and takes that point as its position.
    const vector3 start = ship.TransformPoint(this->launchPoint[index]);
    matrix44 place = ship;
    place.SetTranslation(start);
    rocket->SetMatrix44(Attr::Transform, place);
    Managers::EntityManager::Instance()->AttachEntity(rocket);

    Ptr<Message::MoveDirection> go = Message::MoveDirection::Create();
    // TransformDirection rotates without translating, so -z in the ship's frame becomes the ship's
    // world forward.
    go->direction = ship.TransformDirection(vector3(0.0f, 0.0f, -1.0f));
    go->faceDirection = false;
    go->cameraRelative = false;
    // The message is queued; RocketProperty handles it in OnMoveBefore and turns it into a
    // velocity before the physics step.
    rocket->SendAsync(go);
    // The sound plays at the launch point, so a pair plays it twice, once from each side.
    CombatFx::PlaySound("RLFire", start);
    return rocket;
}
}

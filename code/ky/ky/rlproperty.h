#ifndef PROPERTIES_RLPROPERTY_H
#define PROPERTIES_RLPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::RLProperty
//
//  The ship's twin rocket launcher (weapon slot 1). While Message::FireMsg
//  holds it on it launches a pair of rockets every 0.7 s of game time, one
//  from each launch point, each a new entity of the world database's
//  rocket template sent off straight ahead. It takes a new trigger only
//  once a full interval has passed since the last pair (it is loaded): a
//  fresh launcher is not.
//
//  A rocket template the database lacks launches nothing; the launcher
//  says so once.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "game/entity.h"
#include "game/property.h"
#include "mathlib/vector.h"
#include "util/nstring.h"

namespace Properties
{
class RLProperty : public Game::Property
{
    VL_DECLARE_FACTORY(RLProperty)
public:
    RLProperty();
    virtual ~RLProperty();

    /// Message::FireMsg only
    bool Accepts(Message::Msg* msg) override;
    /// a FireMsg for slot 1, when firing or loaded
    void HandleMessage(Message::Msg* msg) override;
    /// the player's launch points sit closer to the hull
    void OnActivate() override;
    /// reloading and launching
    void OnBeginFrame() override;

    /// creates, places and sends off the rocket of that launch point (0 or
    /// 1); null without the rocket template
    Ptr<Game::Entity> Launch(int index);
    bool IsFiring() const { return this->firing; }
    bool IsLoaded() const { return this->reloadTimer == this->reloadInterval; }

    /// in the ship's frame
    vector3 launchPoint[2];
    nString categoryName;
    nString templateName;
    /// game time since the last pair, or since activation
    double reloadTimer;
    double reloadInterval;

private:
    bool firing;
    bool reportedMissingTemplate;
};
}
#endif

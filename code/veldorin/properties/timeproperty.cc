//------------------------------------------------------------------------------
//  properties/timeproperty.cc
//------------------------------------------------------------------------------
#include "properties/timeproperty.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "game/gametimesource.h"

VL_IMPLEMENT_FACTORY(Properties::TimeProperty, Game::Property)

namespace Properties
{
TimeProperty::TimeProperty() :
    attachTime(0.0)
{
}

TimeProperty::~TimeProperty()
{
}

int TimeProperty::GetActiveEntityPools() const
{
    // Only entities in the live pool run this property.
    return Game::Entity::LivePool;
}

void TimeProperty::SetupDefaultAttributes()
{
    Game::Property::SetupDefaultAttributes();
    this->GetEntity()->SetFloat(Attr::Time, 0.0f);
}

void TimeProperty::OnActivate()
{
    Game::Property::OnActivate();
    // Each activation takes a new reference time, so a reactivated entity counts again from 0.
    this->attachTime = Game::GameTimeSource::Instance()->GetTime();
}

void TimeProperty::OnBeginFrame()
{
    const double time = Game::GameTimeSource::Instance()->GetTime();
    // The double difference is narrowed to float. For example, activation at 100.0 and a time now
    // of 102.5 gives 2.5.
    this->GetEntity()->SetFloat(Attr::Time, float(time - this->attachTime));
}
}

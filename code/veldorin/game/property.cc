//------------------------------------------------------------------------------
//  game/property.cc
//------------------------------------------------------------------------------
#include "game/property.h"

#include "game/entity.h"

VL_IMPLEMENT_RTTI(Game::Property, Message::Port)

namespace Game
{
Property::Property() :
    entity(0),
    active(false)
{
}

Property::~Property()
{
}

void Property::HandleMessage(Message::Msg* msg)
{
    // The base handler only checks Accepts; it does nothing with the message itself.
    n_assert(Accepts(msg));
}

int Property::GetActiveEntityPools() const
{
    // Both pool bits, 1 | 2 = 3, so by default the property may be attached in live and in
    // sleeping entities.
    return Entity::LivePool | Entity::SleepingPool;
}

bool Property::IsActiveInState(const nString& /*stateName*/) const
{
    return true;
}

void Property::SetupDefaultAttributes()
{
}

void Property::OnActivate()
{
    n_assert(!this->IsActive());
    // The assertions here and in OnDeactivate force activation and deactivation to alternate,
    // starting with activation.
    this->active = true;
}

void Property::OnDeactivate()
{
    n_assert(this->IsActive());
    this->active = false;
}

void Property::OnLoad()
{
}

void Property::OnStart()
{
}

void Property::OnSave()
{
}

void Property::OnBeginFrame()
{
    // An override of OnBeginFrame must call this base version, or the property's queued
    // asynchronous messages are never handled.
    this->HandlePendingMessages();
}

void Property::OnMoveBefore()
{
}

void Property::OnMoveAfter()
{
}

void Property::OnRender()
{
}

void Property::OnRenderDebug()
{
}

void Property::SetEntity(Entity* v)
{
    n_assert(v != 0);
    // A property belongs to one entity at a time: ClearEntity must run before it can be attached
    // again.
    n_assert(!HasEntity());
    this->entity = v;
}
}

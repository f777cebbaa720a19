#ifndef GAME_PROPERTY_H
#define GAME_PROPERTY_H
//------------------------------------------------------------------------------
//  Game::Property
//
//  One piece of an entity's behaviour. The entity owns its properties and
//  calls their hooks in attachment order; a property only keeps a plain
//  pointer back to the entity. As a port it receives the messages sent to
//  its entity: synchronous ones at once, asynchronous ones from its queue,
//  which the base begin-frame hook works off.
//------------------------------------------------------------------------------
#include "message/port.h"
#include "util/nstring.h"

namespace Game
{
class Entity;

class Property : public Message::Port
{
    VL_DECLARE_RTTI(Property)
public:
    Property();
    /// concrete properties supply their own
    virtual ~Property() = 0;

    /// a property only ever sees messages it accepts
    void HandleMessage(Message::Msg* msg) override;
    /// bit set of the entity pools it may be attached in (both by default)
    virtual int GetActiveEntityPools() const;
    /// whether it is attached while the application is in that state
    virtual bool IsActiveInState(const nString& stateName) const;
    /// adds the attributes the property needs, with their defaults
    virtual void SetupDefaultAttributes();
    virtual void OnActivate();
    virtual void OnDeactivate();
    virtual void OnLoad();
    virtual void OnStart();
    virtual void OnSave();
    /// works off the queued messages
    virtual void OnBeginFrame();
    virtual void OnMoveBefore();
    virtual void OnMoveAfter();
    virtual void OnRender();
    virtual void OnRenderDebug();

    Entity* GetEntity() const;
    bool HasEntity() const { return 0 != this->entity; }
    /// only the entity's AttachProperty sets it
    void SetEntity(Entity* v);
    /// only the entity's RemoveProperty clears it
    void ClearEntity() { this->entity = 0; }
    bool IsActive() const { return this->active; }

private:
    Entity* entity;
    bool active;
};

//------------------------------------------------------------------------------
inline Entity* Property::GetEntity() const
{
    n_assert(HasEntity());
    return this->entity;
}
}
#endif

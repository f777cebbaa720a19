#ifndef GAME_ENTITY_H
#define GAME_ENTITY_H
//------------------------------------------------------------------------------
//  Game::Entity
//
//  The framework's game object. Its state is the attribute bag of its
//  database entity (one row of "_Entities"), its behaviour the ordered list
//  of its properties, and messages sent to it reach those properties
//  through its own dispatcher. Every hook runs over the properties in
//  attachment order.
//
//  The unique id comes from one process-wide counter: ids start at 1 and
//  are never reused in a run. They are not stored in the database; the
//  entity manager's registry and the physics and graphics entities that
//  point back to an entity use them.
//------------------------------------------------------------------------------
#include "db/attribute.h"
#include "db/entity.h"
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "game/property.h"
#include "message/dispatcher.h"
#include "util/narray.h"

namespace Db
{
class Reader;
class Writer;
}

namespace Game
{
class Entity : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Entity)
public:
    /// bit values, so that a property can name a set of pools
    enum EntityPool
    {
        LivePool = 1,
        SleepingPool = 2,
    };

    Entity();
    virtual ~Entity();

    /// registers the dispatcher and activates the properties
    virtual void OnActivate();
    /// deactivates and removes every property, unregisters the dispatcher
    virtual void OnDeactivate();
    virtual void OnBeginFrame();
    virtual void OnMoveBefore();
    virtual void OnMoveAfter();
    virtual void OnRender();
    virtual void OnRenderDebug();
    virtual void OnLoad();
    virtual void OnStart();
    virtual void OnSave();
    /// runs between the dispatcher's registration and property activation
    virtual void SetupProperties();
    /// deactivates all properties, then removes them from the last
    virtual void CleanupProperties();

    int GetUniqueId() const { return this->uniqueId; }
    int GetEntityPool() const { return this->entityPool; }
    void SetEntityPool(int pool) { this->entityPool = pool; }
    bool IsActive() const { return this->activated; }
    Message::Dispatcher* GetDispatcher() const { return this->dispatcher; }
    /// replaces the dispatcher; only before activation
    void SetDispatcher(Message::Dispatcher* d);

    bool HasAttr(const Attr::AttributeID& attrId) const { return this->dbEntity->HasAttr(attrId); }
    void SetString(const Attr::StringAttributeID& attrId, const nString& val);
    void SetInt(const Attr::IntAttributeID& attrId, int val);
    void SetFloat(const Attr::FloatAttributeID& attrId, float val);
    void SetBool(const Attr::BoolAttributeID& attrId, bool val);
    void SetVector3(const Attr::Vector3AttributeID& attrId, const vector3& val);
    void SetVector4(const Attr::Vector4AttributeID& attrId, const vector4& val);
    void SetMatrix44(const Attr::Matrix44AttributeID& attrId, const matrix44& val);
    /// any attribute, e.g. one copied from another entity
    void SetAttr(const Db::Attribute& attr) { this->dbEntity->SetAttr(attr); }
    const Db::Attribute& GetAttr(const Attr::AttributeID& attrId) const { return this->dbEntity->GetAttr(attrId); }
    const nArray<Db::Attribute>& GetAttrs() const { return this->dbEntity->GetAttrs(); }
    nString GetString(const Attr::AttributeID& attrId) const;
    int GetInt(const Attr::AttributeID& attrId) const;
    float GetFloat(const Attr::AttributeID& attrId) const;
    bool GetBool(const Attr::AttributeID& attrId) const;
    const vector3& GetVector3(const Attr::AttributeID& attrId) const;
    const vector4& GetVector4(const Attr::AttributeID& attrId) const;
    const matrix44& GetMatrix44(const Attr::AttributeID& attrId) const;

    /// reads the entity's own row, found by its GUID
    void LoadFromDb();
    /// copies every attribute of the reader's current row
    void ReadFromDbReader(Db::Reader* reader);
    /// writes the attributes as one row
    void SaveToDb(Db::Writer* writer);

    /// silently declined when the property does not fit the entity's pool
    /// or the application's state
    void AttachProperty(Property* prop);
    void RemoveProperty(Property* prop);
    /// the first property whose class is the given one or derives from it
    Property* FindProperty(const Foundation::Rtti* rtti) const;
    bool HasProperty(const Foundation::Rtti* rtti) const { return 0 != this->FindProperty(rtti); }
    int GetNumProperties() const { return this->properties.Size(); }
    Property* GetPropertyAt(int index) const { return this->properties[index]; }

    /// handled by every accepting active property before it returns
    void SendSync(Message::Msg* msg);
    /// queued at every accepting active property; live entities only
    void SendAsync(Message::Msg* msg)
    {
        n_assert(LivePool == this->entityPool);
        msg->SendAsync(this->dispatcher);
    }

private:
    typedef void (Property::*PropertyHook)();
    /// one frame phase: stops as soon as the entity is deactivated
    void RunPhase(PropertyHook hook);
    /// every property, whatever the entity's state
    void RunAll(PropertyHook hook);

    static int uniqueIdCounter;

    Ptr<Message::Dispatcher> dispatcher;
    Ptr<Db::Entity> dbEntity;
    nArray<Ptr<Property>> properties;
    int uniqueId;
    int entityPool;
    bool activated;
    bool isInOnActivate;
    bool isInOnDeactivate;
};

//------------------------------------------------------------------------------
inline void Entity::SetString(const Attr::StringAttributeID& attrId, const nString& val)
{
    this->dbEntity->SetAttr(Db::Attribute(attrId, val));
}

inline void Entity::SetInt(const Attr::IntAttributeID& attrId, int val)
{
    this->dbEntity->SetAttr(Db::Attribute(attrId, val));
}

inline void Entity::SetFloat(const Attr::FloatAttributeID& attrId, float val)
{
    this->dbEntity->SetAttr(Db::Attribute(attrId, val));
}

inline void Entity::SetBool(const Attr::BoolAttributeID& attrId, bool val)
{
    this->dbEntity->SetAttr(Db::Attribute(attrId, val));
}

inline void Entity::SetVector3(const Attr::Vector3AttributeID& attrId, const vector3& val)
{
    this->dbEntity->SetAttr(Db::Attribute(attrId, val));
}

inline void Entity::SetVector4(const Attr::Vector4AttributeID& attrId, const vector4& val)
{
    this->dbEntity->SetAttr(Db::Attribute(attrId, val));
}

inline void Entity::SetMatrix44(const Attr::Matrix44AttributeID& attrId, const matrix44& val)
{
    this->dbEntity->SetMatrix44(attrId, val);
}

inline nString Entity::GetString(const Attr::AttributeID& attrId) const
{
    return this->dbEntity->GetAttr(attrId).GetString();
}

inline int Entity::GetInt(const Attr::AttributeID& attrId) const
{
    return this->dbEntity->GetAttr(attrId).GetInt();
}

inline float Entity::GetFloat(const Attr::AttributeID& attrId) const
{
    return this->dbEntity->GetAttr(attrId).GetFloat();
}

inline bool Entity::GetBool(const Attr::AttributeID& attrId) const
{
    return this->dbEntity->GetAttr(attrId).GetBool();
}

inline const vector3& Entity::GetVector3(const Attr::AttributeID& attrId) const
{
    return this->dbEntity->GetAttr(attrId).GetVector3();
}

inline const vector4& Entity::GetVector4(const Attr::AttributeID& attrId) const
{
    return this->dbEntity->GetAttr(attrId).GetVector4();
}

inline const matrix44& Entity::GetMatrix44(const Attr::AttributeID& attrId) const
{
    return this->dbEntity->GetAttr(attrId).GetMatrix44();
}
}
#endif

#ifndef DB_ENTITY_H
#define DB_ENTITY_H
//------------------------------------------------------------------------------
//  Db::Entity
//
//  The attributes of one game entity, matching one row of the world
//  database's "_Entities" table. The row is found by the entity's GUID: Load
//  reads it, Save hands the attributes to a writer, which updates that row.
//------------------------------------------------------------------------------
#include "db/attributecontainer.h"
#include "foundation/factory.h"
#include "util/nstring.h"

#include <utility>

namespace Db
{
class Reader;
class Writer;

class Entity : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Entity)
public:
    Entity();
    virtual ~Entity();

    const nString& GetTableName() const { return this->tableName; }

    bool HasAttr(const Attr::AttributeID& attrId) const { return this->attrs.HasAttr(attrId); }
    void SetAttr(const Attribute& attr) { this->attrs.SetAttr(attr); }
    void SetAttr(Attribute&& attr) { this->attrs.SetAttr(std::move(attr)); }
    /// a matrix already there is overwritten in place
    void SetMatrix44(const Attr::Matrix44AttributeID& attrId, const matrix44& val)
    {
        this->attrs.SetMatrix44(attrId, val);
    }
    /// a missing attribute is fatal (test HasAttr first)
    const Attribute& GetAttr(const Attr::AttributeID& attrId) const { return this->attrs.GetAttr(attrId); }
    const nArray<Attribute>& GetAttrs() const { return this->attrs.GetAttrs(); }

    /// one row on the open writer; an entity without GUID writes nothing
    void Save(Writer* writer);
    /// reads the one row of the entity's GUID over the attributes
    void Load();
    /// sets the reader's current row over the attributes
    void ReadAttrs(Reader* reader);

private:
    nString tableName;
    AttributeContainer attrs;
};
}
#endif

#ifndef MANAGERS_FACTORYMANAGER_H
#define MANAGERS_FACTORYMANAGER_H
//------------------------------------------------------------------------------
//  Managers::FactoryManager
//
//  Makes entities. What an entity of a category consists of - its entity
//  class and its properties, in order - comes from the blueprints file
//  "data:tables/blueprints.xml", read once at construction. Attribute
//  values come from the world database: a template row (_Type "TEMPLATE")
//  for a new entity, an instance row (_Type "INSTANCE") for one that
//  already exists in the world. Entities made from a blueprint get a fresh
//  GUID. Nothing made here is attached: callers hand the result to the
//  entity manager.
//
//  The template rows are cached while the manager is active and the world
//  database open, with an index from (category, template name) to the
//  first matching row, so a lookup costs one hash probe however many
//  templates the world holds.
//------------------------------------------------------------------------------
#include "db/attribute.h"
#include "db/query.h"
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "game/entity.h"
#include "game/manager.h"
#include "game/property.h"
#include "kernel/nsingleton.h"
#include "message/dispatcher.h"
#include "util/narray.h"
#include "util/nstring.h"

#include <string>
#include <unordered_map>

namespace Db
{
class Reader;
}

namespace Managers
{
class FactoryManager : public Game::Manager
{
    VL_DECLARE_FACTORY(FactoryManager)
    N_DECLARE_SINGLETON(FactoryManager)
public:
    /// what an entity of one category is made of
    struct BluePrint
    {
        /// the category; the blueprint's key
        nString type;
        /// the entity class
        nString cppClass;
        /// property class names without "Properties::", in attach order
        nArray<nString> properties;
    };

    FactoryManager();
    virtual ~FactoryManager();

    /// caches the world database's template rows when it is open
    void OnActivate() override;
    /// drops the template cache
    void OnDeactivate() override;

    /// a bare entity of the class ("Entity"); null for any other name
    virtual Ptr<Game::Entity> CreateEntity(const nString& cppClass);
    /// the category's blueprint with a new GUID; null without a blueprint
    virtual Ptr<Game::Entity> CreateEntityByCategory(const nString& category, int entityPool);
    /// the blueprint filled from the template row, as a new instance
    virtual Ptr<Game::Entity> CreateEntityByTemplate(const nString& categoryName, const nString& templateName,
                                                     int entityPool);
    /// a live instance of the template entity's template, with its values
    virtual Ptr<Game::Entity> CreateEntityByTemplateEntity(Game::Entity* templateEntity);
    /// the one instance row whose key column has that value
    virtual Ptr<Game::Entity> CreateEntityByKeyAttr(const Db::Attribute& key, int entityPool);
    /// one entity per instance row matching all attributes, leaving out
    /// the rows of the excluded entities' GUIDs
    virtual nArray<Ptr<Game::Entity>> CreateEntitiesByAttrs(const nArray<Db::Attribute>& attrs,
                                                            const nArray<Ptr<Game::Entity>>& excluded,
                                                            int entityPool, bool failOnError);
    virtual Ptr<Game::Entity> CreateEntityByGuid(const nString& guid, int entityPool);
    /// the entity of the reader's row
    virtual Ptr<Game::Entity> CreateEntityFromDbReader(Db::Reader* dbReader, int rowIndex, int entityPool);
    /// "Properties::" followed by the type name, through the factory
    virtual Ptr<Game::Property> CreateProperty(const nString& type);
    virtual Ptr<Message::Dispatcher> CreateDispatcher();

    /// index of the first blueprint of the category, or -1
    int FindBluePrintIndex(const nString& category) const;
    int GetNumBluePrints() const { return this->bluePrints.Size(); }
    const BluePrint& GetBluePrintAt(int index) const { return this->bluePrints[index]; }

    /// a new GUID in textual form (8-4-4-4-12 lower-case hex digits)
    static nString CreateGuidString();

private:
    /// the category's blueprint carrying that GUID; null without a blueprint
    Ptr<Game::Entity> MakeEntityOfCategory(const nString& category, int entityPool, const nString& guid);
    /// false after a logged failure; blueprints read so far stay
    bool ParseBluePrints();
    /// the cached template row of that category and name, or -1
    int FindTemplateRow(const nString& categoryName, const nString& templateName) const;
    /// copies every value of the instance row into a new entity of the
    /// row's category
    Ptr<Game::Entity> CreateEntityFromInstanceRow(const nString& category, const nString& guid, int entityPool);
    static std::string TemplateKey(const nString& categoryName, const nString& templateName);


    nArray<BluePrint> bluePrints;
    Ptr<Db::Query> cachedTemplateQuery;
    std::unordered_map<std::string, int> templateIndex;
};
}
#endif

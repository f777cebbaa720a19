//------------------------------------------------------------------------------
//  managers/factorymanager.cc
//------------------------------------------------------------------------------
#include "managers/factorymanager.h"

#include "attr/attributes.h"
#include "db/reader.h"
#include "db/server.h"
#include "file/nfileserver2.h"
#include "platform/system/uuid.h"
#include "xml/nstream.h"

VL_IMPLEMENT_FACTORY(Managers::FactoryManager, Game::Manager)

namespace Managers
{
VL_IMPLEMENT_SINGLETON(Managers::FactoryManager)

static const char* const BluePrintsFile = "data:tables/blueprints.xml";

FactoryManager::FactoryManager() :
    bluePrints(0, 16)
{
    N_SINGLETON_CONSTRUCT(Managers::FactoryManager);
    // A failure is only logged and the manager still comes up. Both failing paths return before
    // any blueprint is appended, so the list stays empty and every category lookup fails.
    if (!this->ParseBluePrints())
    {
        n_log_print("Managers::FactoryManager: Error parsing data:tables/blueprints.xml!\n");
    }
}

FactoryManager::~FactoryManager()
{
    N_SINGLETON_DESTRUCT(Managers::FactoryManager);
}


//------------------------------------------------------------------------------
//  Blueprints
//------------------------------------------------------------------------------
bool FactoryManager::ParseBluePrints()
{
    // a game without blueprints is valid: every category lookup then fails
    if (!nFileServer2::Instance()->FileExists(BluePrintsFile))
    {
        return true;
    }
    nStream stream(BluePrintsFile);
    if (!stream.Open(nStream::Read))
    {
        n_log_print("Managers::FactoryManager::ParseBluePrints(): could not open 'data:tables/blueprints.xml'!\n");
        return false;
    }
    // a document without any element has no current element to name
    if (!stream.HasNode("/BluePrints") || (stream.GetCurrentNodeName() != "BluePrints"))
    {
        n_log_print("FactoryManager::ParseBluePrints(): not a valid blueprints file!\n");
        stream.Close();
        return false;
    }
    // Each Entity element becomes one blueprint, appended in file order, together with the type
    // strings of its Property elements in their order.
    if (stream.SetToFirstChild("Entity"))
    {
        do
        {
            BluePrint bluePrint;
            bluePrint.type = stream.GetString("type");
            bluePrint.cppClass = stream.GetString("cppclass");
            if (stream.SetToFirstChild("Property"))
            {
                do
                {
                    // A blueprint without Property elements is kept with an empty property list,
                    // and entities of its category get no properties attached.
                    bluePrint.properties.Append(stream.GetString("type"));
                } while (stream.SetToNextChild("Property"));
            }
            // Blueprints with the same type are all kept, but FindBluePrintIndex returns the
            // first, so later duplicates are never used.
            this->bluePrints.Append(bluePrint);
        } while (stream.SetToNextChild("Entity"));
    }
    stream.Close();
    return true;
}

int FactoryManager::FindBluePrintIndex(const nString& category) const
{
    // The search is linear in file order. The first blueprint whose type equals the category wins,
    // and -1 means none matched.
    for (int i = 0; i < this->bluePrints.Size(); i++)
    {
        if (this->bluePrints[i].type == category)
        {
            return i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
//  Template cache
//------------------------------------------------------------------------------
void FactoryManager::OnActivate()
{
    Game::Manager::OnActivate();
    // Without an open world database nothing is cached and cachedTemplateQuery stays unset, so
    // CreateEntityByTemplate asserts until an activation finds the database open.
    if (!Db::Server::HasInstance() || !Db::Server::Instance()->IsOpen())
    {
        return;
    }
    // Clearing first makes a repeated activation rebuild the index against the new query, instead
    // of mixing row numbers from two result sets.
    this->templateIndex.clear();
    this->cachedTemplateQuery = Db::Server::Instance()->CreateQuery();
    this->cachedTemplateQuery->SetTableName("_Entities");
    this->cachedTemplateQuery->AddWhereAttr(Db::Attribute(Attr::_Type, nString("TEMPLATE")));
    this->cachedTemplateQuery->BuildSelectStatement();
    this->cachedTemplateQuery->Execute(true);

    // The query keeps every column of every template row, and the index stores only row numbers
    // into it. The two must therefore live and die together, which OnDeactivate ensures by
    // dropping both.
    const int numRows = this->cachedTemplateQuery->GetNumRows();
    if (0 == numRows)
    {
        // an empty cache is valid: every template lookup then fails
        n_log_print("FactoryManager::OnActivate(): no templates found in world database!\n");
        return;
    }
    n_assert(this->cachedTemplateQuery->HasColumn(Attr::_Category));
    for (int row = 0; row < numRows; row++)
    {
        // A row that lacks a category or an Id could never be named by a lookup, so it is left out
        // of the index.
        if (this->cachedTemplateQuery->HasAttrValue(Attr::_Category, row) &&
            this->cachedTemplateQuery->HasAttrValue(Attr::Id, row))
        {
            const std::string key = TemplateKey(this->cachedTemplateQuery->GetString(Attr::_Category, row),
                                                this->cachedTemplateQuery->GetString(Attr::Id, row));
            // the first row of a key wins, as a search in row order would find it
            this->templateIndex.emplace(key, row);
        }
    }
}

void FactoryManager::OnDeactivate()
{
    this->cachedTemplateQuery = 0;
    this->templateIndex.clear();
    Game::Manager::OnDeactivate();
}

std::string FactoryManager::TemplateKey(const nString& categoryName, const nString& templateName)
{
    // names hold no NUL, so the pair maps to exactly one key
    std::string key(categoryName.Get());
    // Category "Light" with template "Lamp" gives "Light", NUL, "Lamp". Without the separator,
    // "Ligh" with "tLamp" would give the same key.
    key.push_back('\0');
    key.append(templateName.Get());
    return key;
}

int FactoryManager::FindTemplateRow(const nString& categoryName, const nString& templateName) const
{
    // One index lookup replaces a scan over all template rows, and -1 means the pair is unknown.
    auto it = this->templateIndex.find(TemplateKey(categoryName, templateName));
    return (it == this->templateIndex.end()) ? -1 : it->second;
}

//------------------------------------------------------------------------------
//  Entities
//------------------------------------------------------------------------------
nString FactoryManager::CreateGuidString()
{
    nString guid("00000000-0000-0000-0000-000000000000");
    platform::Uuid uuid;
    if (platform::RPC_S_OK == platform::UuidCreate(&uuid))
    {
        char text[platform::UUID_STRING_SIZE];
        // Passing sizeof(text) bounds the formatted UUID to the buffer's UUID_STRING_SIZE
        // characters. If creation or formatting fails, the initial text is returned unchanged.
        if (platform::UuidToString(uuid, text, sizeof(text)))
        {
            guid = text;
        }
    }
    return guid;
}

Ptr<Message::Dispatcher> FactoryManager::CreateDispatcher()
{
    return Message::Dispatcher::Create();
}

Ptr<Game::Property> FactoryManager::CreateProperty(const nString& type)
{
    // Blueprint property types name classes in the Properties namespace. A type "Foo" is looked up
    // as "Properties::Foo".
    nString className("Properties::");
    className.Append(type);
    Foundation::Factory* factory = Foundation::Factory::Instance();
    // An unregistered class ends the program instead of yielding null, so every property listed in
    // the blueprints must name a registered class.
    if (!factory->Has(className))
    {
        n_fatal_error("Managers::FactoryManager::CreateProperty(): no property class '%s' registered!\n",
                      className.Get());
    }
    Foundation::RefCounted* object = factory->Create(className);
    n_assert(object != 0);
    // a registered class of another kind would be attached as a property
    n_assert2(object->IsA(&Game::Property::RTTI), className.Get());
    return static_cast<Game::Property*>(object);
}

Ptr<Game::Entity> FactoryManager::CreateEntity(const nString& cppClass)
{
    // Only the class name "Entity" is known. Any other cppclass makes every creation path of that
    // category return null after one log line.
    if (cppClass == "Entity")
    {
        return Game::Entity::Create();
    }
    n_log_print("Managers::FactoryManager::CreateEntity(): unknown entity class name '%s'!\n", cppClass.Get());
    return Ptr<Game::Entity>();
}

Ptr<Game::Entity> FactoryManager::CreateEntityByCategory(const nString& category, int entityPool)
{
    return this->MakeEntityOfCategory(category, entityPool, CreateGuidString());
}

Ptr<Game::Entity> FactoryManager::MakeEntityOfCategory(const nString& category, int entityPool, const nString& guid)
{
    // Every method below that produces an entity, and CreateEntityByCategory, goes through here.
    // The dispatcher, pool, properties, category and GUID are therefore set the same way whatever
    // the source of the entity.
    const int index = this->FindBluePrintIndex(category);
    if (-1 == index)
    {
        n_log_print("Managers::FactoryManager::CreateEntityByCategory(%s): category not found in blueprints.xml!\n",
                    category.Get());
        return Ptr<Game::Entity>();
    }
    const BluePrint& bluePrint = this->bluePrints[index];
    Ptr<Game::Entity> entity = this->CreateEntity(bluePrint.cppClass);
    if (!entity.isvalid())
    {
        // CreateEntity has named the class
        return entity;
    }
    entity->SetDispatcher(this->CreateDispatcher());
    entity->SetEntityPool(entityPool);
    // Properties are created and attached in blueprint order, each as a new object for this
    // entity.
    for (int i = 0; i < bluePrint.properties.Size(); i++)
    {
        Ptr<Game::Property> prop = this->CreateProperty(bluePrint.properties[i]);
        entity->AttachProperty(prop);
    }
    entity->SetString(Attr::_Category, category);
    entity->SetString(Attr::GUID, guid);
    return entity;
}

Ptr<Game::Entity> FactoryManager::CreateEntityByTemplate(const nString& categoryName, const nString& templateName,
                                                         int entityPool)
{
    n_assert(categoryName.IsValid());
    n_assert(templateName.IsValid());
    n_assert(this->cachedTemplateQuery.isvalid());

    const int row = this->FindTemplateRow(categoryName, templateName);
    if (-1 == row)
    {
        n_log_print("Managers::FactoryManager::CreateEntityByTemplate(): no template entity with category='%s' "
                    "and template='%s' in database!\n",
                    categoryName.Get(), templateName.Get());
        return Ptr<Game::Entity>();
    }
    // one new GUID: it holds its place among the attributes while the
    // template's cells (its own GUID among them) are copied, then returns
    const nString guid = CreateGuidString();
    Ptr<Game::Entity> entity = this->MakeEntityOfCategory(categoryName, entityPool, guid);
    if (!entity.isvalid())
    {
        return entity;
    }
    // Every valid, non-empty cell of the template row is copied, _Type and GUID included. The next
    // lines overwrite both, so the entity is an INSTANCE with its own GUID even though the
    // template's cells carried the template's values.
    for (int col = 0; col < this->cachedTemplateQuery->GetNumColumns(); col++)
    {
        const Db::Attribute& cell = this->cachedTemplateQuery->GetCell(col, row);
        if (cell.IsValid() && !cell.IsEmpty())
        {
            entity->SetAttr(cell);
        }
    }
    entity->SetString(Attr::_Type, nString("INSTANCE"));
    entity->SetString(Attr::GUID, guid);
    nString level;
    Db::Server* dbServer = Db::Server::Instance();
    // The level stays empty when the database is closed or has no CurrentLevel global attribute.
    if (dbServer->IsOpen() && dbServer->HasGlobalAttr(Attr::CurrentLevel))
    {
        level = dbServer->GetGlobalAttr(Attr::CurrentLevel).GetString();
    }
    entity->SetString(Attr::_Level, level);
    return entity;
}

Ptr<Game::Entity> FactoryManager::CreateEntityByTemplateEntity(Game::Entity* templateEntity)
{
    n_assert(templateEntity != 0);
    n_assert(templateEntity->HasAttr(Attr::_Category) && templateEntity->GetString(Attr::_Category).IsValid());
    n_assert(templateEntity->HasAttr(Attr::Id) && templateEntity->GetString(Attr::Id).IsValid());

    // This assertion requires the pair to be cached and its category to have a blueprint with a
    // known class, because CreateEntityByTemplate returns null otherwise.
    Ptr<Game::Entity> newEntity = this->CreateEntityByTemplate(
        templateEntity->GetString(Attr::_Category), templateEntity->GetString(Attr::Id), Game::Entity::LivePool);
    n_assert(newEntity.isvalid());

    // the copy is a new instance of the current level: the template's _Type
    // and _Level would hide it from every lookup of the level's instances
    const nArray<Db::Attribute>& attrs = templateEntity->GetAttrs();
    // The template entity's own attributes override those copied from the cached row, so values it
    // holds at run time carry over to the copy, apart from the three that are left out.
    for (int i = 0; i < attrs.Size(); i++)
    {
        const Attr::AttributeID& id = attrs[i].GetAttributeID();
        if ((id != Attr::GUID) && (id != Attr::_Type) && (id != Attr::_Level))
        {
            newEntity->SetAttr(attrs[i]);
        }
    }
    return newEntity;
}

Ptr<Game::Entity> FactoryManager::CreateEntityFromInstanceRow(const nString& category, const nString& guid,
                                                              int entityPool)
{
    // the row's GUID from the start: no new one is made to be overwritten
    Ptr<Game::Entity> entity = this->MakeEntityOfCategory(category, entityPool, guid);
    if (entity.isvalid())
    {
        entity->LoadFromDb();
    }
    return entity;
}

Ptr<Game::Entity> FactoryManager::CreateEntityByKeyAttr(const Db::Attribute& key, int entityPool)
{
    // Only _Category and GUID are selected, and CreateEntityFromInstanceRow then loads the whole
    // row. The key may be any attribute, but it must match exactly one INSTANCE row: zero matches
    // and several matches both log and return null.
    Ptr<Db::Query> query = Db::Server::Instance()->CreateQuery();
    query->SetTableName("_Entities");
    query->AddWhereAttr(key);
    query->AddWhereAttr(Db::Attribute(Attr::_Type, nString("INSTANCE")));
    query->AddResultAttr(Attr::_Category);
    query->AddResultAttr(Attr::GUID);
    query->BuildSelectStatement();
    const nString keyValue = key.AsString();
    if (!query->Execute(true))
    {
        n_log_print("Managers::FactoryManager::CreateEntityByKeyAttr(): failed to load entity with key '%s=%s' "
                    "from world database!\n",
                    key.GetName().Get(), keyValue.Get());
        return Ptr<Game::Entity>();
    }
    if (0 == query->GetNumRows())
    {
        n_log_print("Managers::FactoryManager::CreateEntityByKeyAttr(): no key '%s=%s' in world database!\n",
                    key.GetName().Get(), keyValue.Get());
        return Ptr<Game::Entity>();
    }
    if (query->GetNumRows() > 1)
    {
        n_log_print("Managers::FactoryManager::CreateEntityByKeyAttr(): more then one entry with key '%s=%s' "
                    "in world database!\n",
                    key.GetName().Get(), keyValue.Get());
        return Ptr<Game::Entity>();
    }
    return this->CreateEntityFromInstanceRow(query->GetString(Attr::_Category, 0), query->GetString(Attr::GUID, 0),
                                             entityPool);
}

Ptr<Game::Entity> FactoryManager::CreateEntityByGuid(const nString& guid, int entityPool)
{
    // A GUID lookup follows the same single-row rule as any other key.
    return this->CreateEntityByKeyAttr(Db::Attribute(Attr::GUID, guid), entityPool);
}

nArray<Ptr<Game::Entity>> FactoryManager::CreateEntitiesByAttrs(const nArray<Db::Attribute>& attrs,
                                                                const nArray<Ptr<Game::Entity>>& excluded,
                                                                int entityPool, bool failOnError)
{
    nArray<Ptr<Game::Entity>> result;
    Ptr<Db::Query> query = Db::Server::Instance()->CreateQuery();
    query->SetTableName("_Entities");
    query->AddWhereAttr(Db::Attribute(Attr::_Type, nString("INSTANCE")));
    // Each given attribute becomes a further where condition beside _Type being INSTANCE.
    for (int i = 0; i < attrs.Size(); i++)
    {
        query->AddWhereAttr(attrs[i]);
    }
    for (int i = 0; i < excluded.Size(); i++)
    {
        // an entity without a GUID has no row to leave out
        if (excluded[i]->HasAttr(Attr::GUID))
        {
            // The rows of entities passed as excluded are left out by their GUID, so none of them
            // is created a second time.
            query->AddWhereAttr(Db::Attribute(Attr::GUID, excluded[i]->GetString(Attr::GUID)), true);
        }
    }
    query->AddResultAttr(Attr::_Category);
    query->AddResultAttr(Attr::GUID);
    query->BuildSelectStatement();
    // A failed query returns an empty array, just like a query with no matches, so callers cannot
    // tell the two apart.
    if (!query->Execute(failOnError))
    {
        return result;
    }
    // One entity is made per matching row, and each is then loaded from the database again through
    // CreateEntityFromInstanceRow.
    for (int row = 0; row < query->GetNumRows(); row++)
    {
        Ptr<Game::Entity> entity = this->CreateEntityFromInstanceRow(query->GetString(Attr::_Category, row),
                                                                     query->GetString(Attr::GUID, row), entityPool);
        // a row of a category without blueprint was named in the log
        if (entity.isvalid())
        {
            result.Append(entity);
        }
    }
    return result;
}

Ptr<Game::Entity> FactoryManager::CreateEntityFromDbReader(Db::Reader* dbReader, int rowIndex, int entityPool)
{
    n_assert(0 != dbReader);
    // The reader is moved to rowIndex before anything is read. The attribute reads here and
    // ReadFromDbReader all use that row, and the reader is left positioned on it.
    dbReader->SetToRow(rowIndex);
    // the row's GUID from the start: no new one is made to be overwritten
    const bool hasGuid = dbReader->HasAttr(Attr::GUID);
    Ptr<Game::Entity> entity = this->MakeEntityOfCategory(dbReader->GetString(Attr::_Category), entityPool,
                                                          hasGuid ? dbReader->GetString(Attr::GUID) : nString());
    if (entity.isvalid())
    {
        if (!hasGuid)
        {
            // a row without a GUID is refused by the read that needs it
            entity->SetString(Attr::GUID, dbReader->GetString(Attr::GUID));
        }
        entity->ReadFromDbReader(dbReader);
    }
    return entity;
}
}

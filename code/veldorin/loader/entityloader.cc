//------------------------------------------------------------------------------
//  loader/entityloader.cc
//------------------------------------------------------------------------------
#include "loader/entityloader.h"

#include "attr/attributes.h"
#include "db/reader.h"
#include "managers/entitymanager.h"
#include "managers/factorymanager.h"

#include <cstring>

VL_IMPLEMENT_FACTORY(Loader::EntityLoader, Loader::EntityLoaderBase)

namespace Loader
{
EntityLoader::EntityLoader()
{
}

EntityLoader::~EntityLoader()
{
}

bool EntityLoader::Load(Db::Reader* dbReader)
{
    n_assert(0 != dbReader);
    Managers::FactoryManager* factoryManager = Managers::FactoryManager::Instance();
    Managers::EntityManager* entityManager = Managers::EntityManager::Instance();
    const int numRows = dbReader->GetNumRows();
    for (int rowIndex = 0; rowIndex < numRows; rowIndex++)
    {
        // Each row is made current before its category is read; the factory is handed the same row
        // index.
        dbReader->SetToRow(rowIndex);
        const char* category = dbReader->GetStringPtr(Attr::_Category);
        // The comparison is exact: "_Environment" and "Tree" rows are left to other loaders
        // walking the same reader, while a category such as "tree" would be built here.
        if ((0 == strcmp(category, "Tree")) || (0 == strcmp(category, "_Environment")))
        {
            continue;
        }
        Ptr<Game::Entity> gameEntity =
            factoryManager->CreateEntityFromDbReader(dbReader, rowIndex, Game::Entity::LivePool);
        if (!gameEntity.isvalid())
        {
            // the factory has said why; one bad row must not stop the level
            n_log_print("Loader::EntityLoader::Load(): row %d (category '%s') skipped!\n", rowIndex,
                        dbReader->GetString(Attr::_Category).Get());
            continue;
        }
        // Progress advances one step per built entity, before it is attached; a skipped row
        // advances nothing.
        UpdateProgress(gameEntity);
        entityManager->AttachEntity(gameEntity);
    }
    // True even when rows were skipped, so a bad row never fails the level load.
    return true;
}
}

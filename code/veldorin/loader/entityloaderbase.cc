//------------------------------------------------------------------------------
//  loader/entityloaderbase.cc
//------------------------------------------------------------------------------
#include "loader/entityloaderbase.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "loader/server.h"

#include <string>

VL_IMPLEMENT_RTTI(Loader::EntityLoaderBase, Foundation::RefCounted)

namespace Loader
{
EntityLoaderBase::EntityLoaderBase()
{
}

EntityLoaderBase::~EntityLoaderBase()
{
}

bool EntityLoaderBase::Load(Db::Reader* dbReader)
{
    n_assert(dbReader);
    return false;
}

void EntityLoaderBase::UpdateProgress(Game::Entity* gameEntity)
{
    n_assert(gameEntity);
    // each attribute may be missing; the text then shows it empty
    const nString id = gameEntity->HasAttr(Attr::Id) ? gameEntity->GetString(Attr::Id) : nString();
    const nString category =
        gameEntity->HasAttr(Attr::_Category) ? gameEntity->GetString(Attr::_Category) : nString();
    const nString gfx = gameEntity->HasAttr(Attr::Graphics) ? gameEntity->GetString(Attr::Graphics) : nString();
    // put together in one buffer: a formatted print per entity costs more
    // than the rest of the progress step
    std::string text("Loading game entity '");
    text.reserve(size_t(64 + id.Length() + category.Length() + gfx.Length()));
    text.append(id.Get()).append("' (category='").append(category.Get()).append("', gfx=");
    text.append(gfx.Get()).append(")...");

    Server* loaderServer = Server::Instance();
    loaderServer->SetProgressText(nString(text.c_str()));
    loaderServer->AdvanceProgress(1);
    loaderServer->UpdateProgressIndicator();
}
}

//------------------------------------------------------------------------------
//  loader/entityloaderbase.cc
//------------------------------------------------------------------------------
#include "loader/entityloaderbase.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "loader/server.h"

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
    nString text;
    text.Format("Loading game entity '%s' (category='%s', gfx=%s)...", id.Get(), category.Get(), gfx.Get());

    Server* loaderServer = Server::Instance();
    loaderServer->SetProgressText(text);
    loaderServer->AdvanceProgress(1);
    loaderServer->UpdateProgressIndicator();
}
}

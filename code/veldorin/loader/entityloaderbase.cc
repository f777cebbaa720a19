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
    // each attribute may be missing; the text then shows it empty. One
    // walk over the attributes finds all three
    const char* id = "";
    const char* category = "";
    const char* gfx = "";
    const nArray<Db::Attribute>& attrs = gameEntity->GetAttrs();
    for (int i = 0; i < attrs.Size(); i++)
    {
        const Db::Attribute& attr = attrs[i];
        if (!attr.IsValid())
        {
            continue;
        }
        const Attr::AttributeID& attrId = attr.GetAttributeID();
        if (attrId == Attr::Id)
        {
            id = attr.GetStringPtr();
        }
        else if (attrId == Attr::_Category)
        {
            category = attr.GetStringPtr();
        }
        else if (attrId == Attr::Graphics)
        {
            gfx = attr.GetStringPtr();
        }
    }
    // put together in one kept string, whose storage serves the next entity
    // too: a formatted print per entity costs more than the rest of the step
    nString& text = this->progressLine;
    text = "Loading game entity '";
    text.Append(id);
    text.Append("' (category='");
    text.Append(category);
    text.Append("', gfx=");
    text.Append(gfx);
    text.Append(")...");

    Server* loaderServer = Server::Instance();
    loaderServer->SetProgressText(text);
    loaderServer->AdvanceProgress(1);
    loaderServer->UpdateProgressIndicator();
}
}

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
    // put together in one kept buffer: a formatted print per entity costs
    // more than the rest of the progress step
    std::string& text = this->progressText;
    text.assign("Loading game entity '").append(id).append("' (category='").append(category);
    text.append("', gfx=").append(gfx).append(")...");

    Server* loaderServer = Server::Instance();
    this->progressLine.Set(text.c_str(), int(text.size()));
    loaderServer->SetProgressText(this->progressLine);
    loaderServer->AdvanceProgress(1);
    loaderServer->UpdateProgressIndicator();
}
}

//------------------------------------------------------------------------------
//  loader/entityloaderbase.cc
//------------------------------------------------------------------------------
#include "loader/entityloaderbase.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "loader/server.h"

#include <cstring>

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
    // a formatted print per entity would cost more than the rest of the step
    const nString& text = this->ProgressLine({"Loading game entity '", id, "' (category='", category, "', gfx=", gfx,
                                              ")..."});
    Server* loaderServer = Server::Instance();
    loaderServer->SetProgressText(text);
    loaderServer->AdvanceProgress(1);
    loaderServer->UpdateProgressIndicator();
}

const nString& EntityLoaderBase::ProgressLine(std::initializer_list<const char*> pieces)
{
    // each piece is measured once and copied once; neither storage is
    // allocated again once it has held the longest line
    const size_t maxPieces = 8;
    n_assert2(pieces.size() <= maxPieces, "a progress line of a few pieces");
    size_t lengths[maxPieces];
    size_t total = 0;
    size_t i = 0;
    for (const char* piece : pieces)
    {
        lengths[i] = strlen(piece);
        total += lengths[i++];
    }
    std::string& buffer = this->progressBuffer;
    if (buffer.size() < total)
    {
        buffer.resize(total);
    }
    char* out = &buffer[0];
    i = 0;
    for (const char* piece : pieces)
    {
        memcpy(out, piece, lengths[i]);
        out += lengths[i++];
    }
    this->progressLine.Set(buffer.data(), int(total));
    return this->progressLine;
}
}

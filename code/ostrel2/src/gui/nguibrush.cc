//------------------------------------------------------------------------------
//  nGuiBrush
//------------------------------------------------------------------------------
#include "gui/nguibrush.h"
#include "gui/nguiresource.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"

// guiResource stays null until Load runs; missingReported limits the missing-brush message to one
// log line per brush.
nGuiBrush::nGuiBrush() :
    guiResource(nullptr),
    skinGeneration(0),
    missingReported(false)
{
}

nGuiBrush::~nGuiBrush()
{
}

nGuiResource* nGuiBrush::Find(const char* name, nGuiSkin*& skin)
{
    nGuiServer* guiServer = nGuiServer::Instance();
    skin = guiServer->GetSkin();
    nGuiResource* found = skin ? skin->FindBrush(name) : nullptr;
    // Only when the server can toggle is the other GUI's skin searched; toggling twice restores
    // the current GUI. On a miss, skin is left pointing at the last skin searched.
    if ((nullptr == found) && guiServer->CanToggleSystemGui())
    {
        // the other GUI's skin, and back
        guiServer->ToggleSystemGui();
        skin = guiServer->GetSkin();
        found = skin ? skin->FindBrush(name) : nullptr;
        guiServer->ToggleSystemGui();
    }
    return found;
}

bool nGuiBrush::Exists(const char* name)
{
    nGuiSkin* skin = nullptr;
    // A null or empty name gives false without any lookup.
    return name && name[0] && Find(name, skin);
}

bool nGuiBrush::Load()
{
    // An empty name is not an error; there is simply nothing to load.
    if (this->name.IsEmpty())
    {
        return false;
    }
    n_assert(!this->IsLoaded());
    n_assert(!this->refSkin.isvalid());
    n_assert(0 == this->guiResource);

    nGuiSkin* skin = nullptr;
    nGuiResource* found = Find(this->name.Get(), skin);
    if (nullptr == found)
    {
        // A non-empty name that neither skin has is fatal, which is why FindGuiResource checks
        // Exists before loading.
        n_fatal_error("nGuiBrush: could not resolve brush '%s'!", this->name.Get());
    }
    this->refSkin = skin;
    this->guiResource = found;
    // The generation is recorded so IsCurrent can detect that the skin's brushes have changed
    // since this load.
    this->skinGeneration = skin->GetBrushGeneration();
    return true;
}

void nGuiBrush::Unload()
{
    this->guiResource = nullptr;
    this->refSkin.invalidate();
}

bool nGuiBrush::IsCurrent() const
{
    // The cache is stale when the skin is gone or its brush generation has moved on.
    return this->refSkin.isvalid() && (this->refSkin->GetBrushGeneration() == this->skinGeneration);
}

nGuiResource* nGuiBrush::GetGuiResource()
{
    // A stale cache is dropped, then reloaded below.
    if (this->guiResource && !this->IsCurrent())
    {
        this->Unload();
    }
    if (nullptr == this->guiResource)
    {
        if (!this->Load())
        {
            return nullptr;
        }
    }
    // Marks the resource as used on every fetch.
    this->guiResource->SetUsed(true);
    return this->guiResource;
}

nGuiResource* nGuiBrush::FindGuiResource()
{
    if (this->name.IsEmpty())
    {
        return nullptr;
    }
    // A current cached resource skips the lookup; otherwise Exists is checked first so Load never
    // reaches its fatal error.
    if ((this->guiResource && this->IsCurrent()) || Exists(this->name.Get()))
    {
        return this->GetGuiResource();
    }
    if (!this->missingReported)
    {
        n_log_print("nGuiBrush: neither skin has a brush '%s', it is not drawn\n", this->name.Get());
        this->missingReported = true;
    }
    return nullptr;
}

//------------------------------------------------------------------------------
//  graphics/resource.cc
//------------------------------------------------------------------------------
#include "graphics/resource.h"
#include "foundation/server.h"
#include "kernel/nkernelserver.h"
#include "scene/nscenenode.h"

#include <cstdio>

VL_IMPLEMENT_FACTORY(Graphics::Resource, Foundation::RefCounted)

namespace
{
/// the scene node at the path relative to the working object, or null
nSceneNode* LookupNode(const nString& path)
{
    return dynamic_cast<nSceneNode*>(nKernelServer::Instance()->Lookup(path.Get()));
}
}

namespace Graphics
{
Resource::Resource()
{
}

Resource::~Resource()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

void Resource::SetName(const nString& n)
{
    n_assert2(!this->IsLoaded(), "a resource is renamed only while unloaded");
    nArray<nString> tokens;
    n.Tokenize("/", tokens);
    this->name.Clear();
    for (int i = 0; i < tokens.Size(); i++)
    {
        if (i > 0)
        {
            this->name.Append("/");
        }
        this->name.Append(tokens[i]);
    }
}

void Resource::Split(nArray<nString>& tokens) const
{
    this->name.Tokenize("/", tokens);
}

nRoot* Resource::GetRootNode() const
{
    nArray<nString> tokens;
    this->Split(tokens);
    n_assert(tokens.Size() >= 2);
    nString path(tokens[0]);
    path.Append("/");
    path.Append(tokens[1]);
    nKernelServer* ks = nKernelServer::Instance();
    ks->PushCwd(Foundation::Server::Instance()->GetGfxResourceRoot());
    nRoot* root = ks->Lookup(path.Get());
    ks->PopCwd();
    return root;
}

void Resource::Load()
{
    n_assert(!this->name.IsEmpty());
    n_assert(!this->IsLoaded());
    nArray<nString> tokens;
    this->Split(tokens);
    n_assert(tokens.Size() >= 2);
    nString category = tokens[0];
    nString object = tokens[1];
    nString folder = tokens[0];
    nString lookupPath = this->name;
    bool isSkeleton = false;
    if ((3 == tokens.Size()) && (tokens[0] == "characters") && (tokens[2] == "skeleton"))
    {
        // every character keeps its skeleton in an object of its own
        const nString character = tokens[1];
        folder = "characters/" + character;
        object = "skeleton";
        category = character + "_skeleton";
        lookupPath = category + "/" + object;
        tokens.Clear();
        tokens.Append(category);
        tokens.Append(object);
        isSkeleton = true;
    }

    nKernelServer* ks = nKernelServer::Instance();
    nRoot* gfxRoot = Foundation::Server::Instance()->GetGfxResourceRoot();
    ks->PushCwd(gfxRoot);
    this->refNode = LookupNode(lookupPath);
    if (this->refNode.isvalid())
    {
        n_assert(!this->refRootNode.isvalid());
        this->refNode->AddRef();
        this->refRootNode = isSkeleton ? this->refNode.get() : LookupNode(category + "/" + object);
        n_assert(this->refRootNode.isvalid());
        this->refRootNode->AddRef();
    }
    else
    {
        this->LoadFromFile(gfxRoot, category, object, folder, tokens);
    }
    ks->PopCwd();
}

void Resource::LoadFromFile(nRoot* gfxRoot, const nString& category, const nString& object, const nString& folder,
                            const nArray<nString>& tokens)
{
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* categoryObject = gfxRoot->Find(category.Get());
    if (!categoryObject)
    {
        categoryObject = ks->New("nroot", category.Get());
    }
    n_assert(categoryObject);

    // the persist server refuses to load over an existing object
    const nString objectPath = category + "/" + object;
    while (nRoot* stale = ks->Lookup(objectPath.Get()))
    {
        stale->Release();
    }

    char fileName[512];
    snprintf(fileName, sizeof(fileName), "gfxlib:%s/%s.o2", folder.Get(), object.Get());
    ks->PushCwd(categoryObject);
    nObject* loaded = ks->Load(fileName);
    ks->PopCwd();
    nSceneNode* root = dynamic_cast<nSceneNode*>(loaded);
    if (root)
    {
        // the root's creation count stands for ours on the root; the node
        // gets its own, as when it is shared, so that unloading releases
        // exactly what loading took even while others share the objects
        this->refRootNode = root;
        this->refNode = root;
        for (int i = 2; (i < tokens.Size()) && this->refNode.isvalid(); i++)
        {
            this->refNode = dynamic_cast<nSceneNode*>(this->refNode->Find(tokens[i].Get()));
        }
        if (this->refNode.isvalid())
        {
            this->refNode->AddRef();
        }
    }
    else if (loaded && loaded->IsA("nroot"))
    {
        // an object that is no scene node is of no use to an entity
        static_cast<nRoot*>(loaded)->Release();
    }
    if (!this->refNode.isvalid())
    {
        this->refRootNode.invalidate();
        n_fatal_error("Resource: Failed to load resource '%s'\n", this->name.Get());
    }
    this->refNode->PreloadResources();
}

void Resource::Unload()
{
    n_assert(this->IsLoaded());
    nSceneNode* node = this->refNode.get();
    this->refNode.invalidate();
    node->Release();
    // node and root are one object for a two-part name: then it is gone
    if (this->refRootNode.isvalid())
    {
        nSceneNode* root = this->refRootNode.get();
        this->refRootNode.invalidate();
        root->Release();
    }
}
}

//------------------------------------------------------------------------------
//  ui/elementresource.cc
//------------------------------------------------------------------------------
#include "ui/elementresource.h"
#include "file/nfileserver2.h"
#include "scene/ntransformnode.h"
#include "ui/server.h"

namespace UI
{
ElementResource::ElementResource()
{
}

ElementResource::~ElementResource()
{
    // Destroying the resource unloads it, so a label or canvas going away also leaves the light's
    // list.
    this->Unload();
}

nTransformNode* ElementResource::FindElementNode(nSceneNode* node, const char* elementType)
{
    // A node that is not a transform node answers null and its subtree is not searched; a child
    // that is not a scene node gives null the same way.
    nTransformNode* transformNode = dynamic_cast<nTransformNode*>(node);
    if (!transformNode)
    {
        return 0;
    }
    const int typeIndex = node->FindAttrIndex("plGuiType");
    // Both marks are needed, and the type must be a string equal to elementType; otherwise the
    // search goes on below.
    if ((-1 != node->FindAttrIndex("plGui")) && (-1 != typeIndex))
    {
        const nVariant& type = node->GetAttrAt(typeIndex).GetValue();
        if ((nVariant::String == type.GetType()) && (0 == strcmp(type.GetString(), elementType)))
        {
            return transformNode;
        }
    }
    // Example: searching for "Label" where the root's children are A, a "Button" whose child B is
    // a "Label", and then C, a "Label", answers B before C.
    for (nRoot* child = node->GetHead(); child; child = child->GetSucc())
    {
        nTransformNode* found = FindElementNode(dynamic_cast<nSceneNode*>(child), elementType);
        if (found)
        {
            return found;
        }
    }
    return 0;
}

nTransformNode* ElementResource::Load(const char* elementType)
{
    n_assert2(!this->entity.isvalid(), "the resource is loaded once");
    nString path;
    path.Format("gfxlib:%s.o2", this->name.Get());
    if (!nFileServer2::Instance()->FileExists(path))
    {
        // A missing file leaves the resource unloaded and logs nothing.
        return 0;
    }
    Server* server = Server::Instance();
    this->entity = Graphics::Entity::Create();
    // the GUI time source writes its clock into the server every frame
    this->entity->SetTimeSource(server);
    this->entity->SetResourceName(this->name);
    this->entity->GetRenderContext().ClearFlag(nRenderContext::DoOcclusionQuery);
    this->entity->OnActivate();

    nSceneNode* root = this->entity->GetResourceNode();
    n_assert2(root, "an activated entity has its resource's node");
    nTransformNode* node = FindElementNode(root, elementType);
    if (!node)
    {
        n_log_print("UI: resource '%s' has no node marked as a '%s'\n", this->name.Get(), elementType);
        // The light is not linked yet, so this only deactivates and drops the entity.
        this->Unload();
        return 0;
    }
    Graphics::LightEntity* light = server->GetLightEntity();
    // Linked both ways: the entity lists its light and the light lists the entity.
    this->entity->AddLink(Graphics::Entity::LightLink, light);
    light->AddLink(Graphics::Entity::LightLink, this->entity);
    return node;
}

void ElementResource::Unload()
{
    if (!this->entity.isvalid())
    {
        return;
    }
    // The destructor may run after the server is gone; then only the entity is deactivated and
    // dropped.
    Server* server = Server::InstanceOrNull();
    Graphics::LightEntity* light = server ? server->GetLightEntity() : 0;
    if (light)
    {
        // the light keeps every other entity it lights
        nArray<Ptr<Graphics::Entity>> others;
        for (int i = 0; i < light->GetNumLinks(Graphics::Entity::LightLink); i++)
        {
            Graphics::Entity* lit = light->GetLinkAt(Graphics::Entity::LightLink, i);
            if (lit != this->entity.get())
            {
                others.Append(lit);
            }
        }
        // The light's list is cleared and rebuilt from the others, since no single link is taken
        // off here.
        light->ClearLinks(Graphics::Entity::LightLink);
        for (int i = 0; i < others.Size(); i++)
        {
            light->AddLink(Graphics::Entity::LightLink, others[i]);
        }
    }
    this->entity->OnDeactivate();
    this->entity = 0;
}
}

//------------------------------------------------------------------------------
//  ui/dynamiclabel.cc
//------------------------------------------------------------------------------
#include "ui/dynamiclabel.h"

VL_IMPLEMENT_FACTORY(UI::DynamicLabel, UI::Label)

namespace UI
{
DynamicLabel::DynamicLabel()
{
}

DynamicLabel::~DynamicLabel()
{
}

matrix44 DynamicLabel::GetTransform()
{
    // Without a loaded entity the label behaves as a plain label of its own node, so every
    // override here falls back to the base class.
    Graphics::Entity* entity = this->resource.GetEntity();
    if (!entity)
    {
        return Label::GetTransform();
    }
    // The entity's matrix takes the place of the node's own; the node's transform-node parents
    // inside the resource still apply on top of it.
    return entity->GetTransform() * ParentTransform(this->gfxNode);
}

void DynamicLabel::SetTransform(const matrix44& m)
{
    Graphics::Entity* entity = this->resource.GetEntity();
    if (!entity)
    {
        Label::SetTransform(m);
        return;
    }
    matrix44 inverseParent = ParentTransform(this->gfxNode);
    inverseParent.InvertAffine();
    // Entity times parents is then m times inverse parents times parents, which is m, so
    // GetTransform gives back what was set.
    entity->SetTransform(m * inverseParent);
}

void DynamicLabel::OnCreate(Element* parentElement)
{
    n_assert2(0 != parentElement, "0 != parent: a dynamic label is placed below an element");
    if (this->resource.GetName().IsEmpty() && this->gfxNode.isvalid())
    {
        n_log_print("UI: dynamic label '%s' names no resource; it shows its own node\n",
                    this->gfxNode->GetFullName().Get());
        Label::OnCreate(parentElement);
        return;
    }
    n_assert2(this->resource.GetName().IsValid(), "this->resourceName.IsValid(): code names the label's resource before adding it");
    // Null when the object file is missing or holds no node marked "Label"; the label then skips
    // Label::OnCreate, and IsValid stays false.
    nTransformNode* labelNode = this->resource.Load("Label");
    if (!labelNode)
    {
        return;
    }
    this->SetGfxNode(labelNode);
    Label::OnCreate(parentElement);
}

void DynamicLabel::OnDestroy()
{
    this->resource.Unload();
    Label::OnDestroy();
}

void DynamicLabel::OnRender()
{
    Graphics::Entity* entity = this->resource.GetEntity();
    if (!entity)
    {
        Label::OnRender();
        return;
    }
    // While hidden, neither the node's active flag is updated nor the entity drawn.
    if (this->visible)
    {
        Label::OnRender();
        entity->Render();
    }
}
}

//------------------------------------------------------------------------------
//  ui/canvas.cc
//------------------------------------------------------------------------------
#include "ui/canvas.h"

VL_IMPLEMENT_FACTORY(UI::Canvas, UI::Element)

namespace UI
{
Canvas::Canvas()
{
}

Canvas::~Canvas()
{
}

void Canvas::OnCreate(Element* parentElement)
{
    n_assert2(0 == parentElement, "0 == parent: a canvas is the root of its window");
    n_assert2(this->resource.GetName().IsValid(), "this->resourceName.IsValid(): the canvas loads the window's resource");
    // If no canvas node is found, the method returns before SetGfxNode and Element::OnCreate, so
    // no element tree is built under this canvas.
    nTransformNode* canvasNode = this->resource.Load("Canvas");
    if (!canvasNode)
    {
        return;
    }
    this->SetGfxNode(canvasNode);
    Element::OnCreate(parentElement);
}

void Canvas::OnDestroy()
{
    // The resource is unloaded before the base tears down the elements.
    this->resource.Unload();
    Element::OnDestroy();
}

void Canvas::OnRender()
{
    if (!this->visible)
    {
        return;
    }
    // The child elements render before the graphics entity, and neither renders while the canvas
    // is hidden.
    Element::OnRender();
    if (Graphics::Entity* entity = this->resource.GetEntity())
    {
        entity->Render();
    }
}
}

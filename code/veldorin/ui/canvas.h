#ifndef UI_CANVAS_H
#define UI_CANVAS_H
//------------------------------------------------------------------------------
//  UI::Canvas
//
//  The root element of a window: it loads the window's scene resource as a
//  graphics entity, binds itself to the node marked "Canvas" and builds the
//  element tree below it. Without the object file, or without a canvas node
//  in it, the canvas stays invalid: no entity, no elements, never hit.
//------------------------------------------------------------------------------
#include "ui/element.h"
#include "ui/elementresource.h"

namespace UI
{
class Canvas : public Element
{
    VL_DECLARE_FACTORY(Canvas)
public:
    Canvas();
    virtual ~Canvas();

    /// a canvas has no parent
    void OnCreate(Element* parent) override;
    void OnDestroy() override;
    /// the elements, then the entity, while visible
    void OnRender() override;

    void SetResourceName(const nString& name) { this->resource.SetName(name); }
    const nString& GetResourceName() const { return this->resource.GetName(); }
    /// null without one
    Graphics::Entity* GetGraphicsEntity() const { return this->resource.GetEntity(); }

private:
    ElementResource resource;
};
}
#endif

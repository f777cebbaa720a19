#ifndef UI_DYNAMICLABEL_H
#define UI_DYNAMICLABEL_H
//------------------------------------------------------------------------------
//  UI::DynamicLabel
//
//  A label that loads a resource of its own and moves it as a whole: it is
//  bound to the node marked "Label" in that resource, and its transform is
//  its entity's. Code gives it the resource name before adding it to a
//  parent. One met in a screen's tree names no resource: it stays a plain
//  label of its own node.
//------------------------------------------------------------------------------
#include "ui/elementresource.h"
#include "ui/label.h"

namespace UI
{
class DynamicLabel : public Label
{
    VL_DECLARE_FACTORY(DynamicLabel)
public:
    DynamicLabel();
    virtual ~DynamicLabel();

    /// the entity's transform times the node's transform-node parents'
    matrix44 GetTransform() override;
    void SetTransform(const matrix44& m) override;
    /// a dynamic label has a parent
    void OnCreate(Element* parent) override;
    void OnDestroy() override;
    /// the label, then the entity, while visible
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

#ifndef UI_ELEMENTRESOURCE_H
#define UI_ELEMENTRESOURCE_H
//------------------------------------------------------------------------------
//  UI::ElementResource
//
//  The scene resource a canvas or a dynamic label loads for itself: a
//  graphics entity of "gfxlib:<name>.o2" outside any level, on the GUI
//  clock (the user-interface server's time), without occlusion queries,
//  lit by the server's light. Unloading also takes the entity off the
//  light's list, so closed screens do not pile up there.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "graphics/entity.h"
#include "util/nstring.h"

class nSceneNode;
class nTransformNode;

namespace UI
{
class ElementResource
{
public:
    ElementResource();
    ~ElementResource();

    void SetName(const nString& n) { this->name = n; }
    const nString& GetName() const { return this->name; }
    /// Activates the entity and answers the first transform node of its
    /// tree that is marked as an element of that type, depth first. Null
    /// without the object file (quietly) or without such a node (the entity
    /// is dropped again, with a message).
    nTransformNode* Load(const char* elementType);
    /// deactivates and releases the entity, when there is one
    void Unload();
    /// null while unloaded
    Graphics::Entity* GetEntity() const { return this->entity.isvalid() ? this->entity.get() : 0; }

    /// the node or the first of its transform-node descendants marked as an
    /// element of that type, depth first in child order; null when none
    static nTransformNode* FindElementNode(nSceneNode* node, const char* elementType);

private:
    ElementResource(const ElementResource&) = delete;
    ElementResource& operator=(const ElementResource&) = delete;

    nString name;
    Ptr<Graphics::Entity> entity;
};
}
#endif

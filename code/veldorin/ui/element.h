#ifndef UI_ELEMENT_H
#define UI_ELEMENT_H
//------------------------------------------------------------------------------
//  UI::Element
//
//  One piece of a user-interface screen, bound to a transform node of the
//  screen's scene resource. OnCreate builds the element tree below it from
//  the node's direct children that carry the attribute "plGui" (their
//  "plGuiType" picks the class); nodes without it are skipped with their
//  subtrees. An element's screen rectangle is its node's local box seen
//  through the server's orthographic projection: the UI plane runs from
//  x -2 to 2 across the screen and from y 1.5 to -1.5 down it.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "kernel/nref.h"
#include "mathlib/matrix.h"
#include "mathlib/rectangle.h"
#include "mathlib/vector2.h"
#include "message/port.h"
#include "scene/ntransformnode.h"
#include "util/narray.h"
#include "util/nstring.h"

namespace UI
{
class Element : public Message::Port
{
    VL_DECLARE_CLASS(Element)
public:
    Element();
    /// the children are destroyed first
    virtual ~Element();

    /// the node's matrix times its transform-node parents' matrices
    virtual matrix44 GetTransform();
    /// moves the node so that GetTransform gives the matrix
    virtual void SetTransform(const matrix44& m);
    /// builds the child elements; the node is bound first
    virtual void OnCreate(Element* parent);
    /// tears the subtree down again
    virtual void OnDestroy();
    /// the children's, while visible
    virtual void OnFrame();
    /// the children's
    virtual void OnRender();
    /// visible, valid and the position (relative screen coordinates) on the
    /// screen rectangle, borders included
    virtual bool Inside(const vector2& mousePos);

    /// appends the child and creates it below this element
    void AddChild(Element* elm);
    int GetNumChildElements() const { return this->childElements.Size(); }
    Element* GetChildElementAt(int index) const { return this->childElements[index]; }
    /// raises the named event with this element through the server
    void PutEvent(const nString& eventName);

    void SetGfxNode(nTransformNode* node) { this->gfxNode = node; }
    /// null when unbound
    nTransformNode* GetGfxNode() const { return this->gfxNode.get_unsafe(); }
    void SetVisible(bool b) { this->visible = b; }
    bool IsVisible() const { return this->visible; }
    /// between OnCreate and OnDestroy
    bool IsValid() const { return this->isValid; }
    /// null for a canvas
    Element* GetParent() const { return this->parent; }
    /// as of the last update
    const rectangle& GetScreenSpaceRect() const { return this->screenSpaceRect; }

    /// the string attribute, or false (and a message) when the node lacks
    /// it or it holds another type
    static bool ReadStringAttr(nSceneNode* node, const char* name, nString& value);
    static bool ReadBoolAttr(nSceneNode* node, const char* name, bool& value);

protected:
    /// the product of the matrices of the node's transform-node parents,
    /// nearest first; identity without any
    static matrix44 ParentTransform(nTransformNode* node);
    void UpdateScreenSpaceRect();

    bool visible;
    rectangle screenSpaceRect;
    Element* parent;
    nRef<nTransformNode> gfxNode;
    nArray<Ptr<Element>> childElements;
    bool isValid;
};
}
#endif

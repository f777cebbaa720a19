//------------------------------------------------------------------------------
//  ui/element.cc
//------------------------------------------------------------------------------
#include "ui/element.h"
#include "ui/event.h"
#include "ui/factorymanager.h"
#include "ui/server.h"

VL_IMPLEMENT_CLASS(UI::Element, Foundation::RefCounted)

namespace UI
{
Element::Element() :
    visible(true),
    screenSpaceRect(0.0f, 0.0f, 0.0f, 0.0f),
    parent(0),
    isValid(false)
{
}

Element::~Element()
{
    n_assert2(this->childElements.Size() == 0, "OnDestroy releases the children before the element goes");
}

//------------------------------------------------------------------------------
//  Node attributes
//------------------------------------------------------------------------------
namespace
{
// A missing attribute and a wrongly typed one are logged alike, and any type other than bool is
// named "string" in the message.
bool HasAttrOfType(nSceneNode* node, const char* name, nVariant::Type type)
{
    const int index = node->FindAttrIndex(name);
    if ((-1 == index) || (node->GetAttrAt(index).GetValue().GetType() != type))
    {
        n_log_print("UI: node '%s' has no %s attribute '%s'\n", node->GetFullName().Get(),
                    (nVariant::Bool == type) ? "bool" : "string", name);
        return false;
    }
    return true;
}
}

bool Element::ReadStringAttr(nSceneNode* node, const char* name, nString& value)
{
    // On false the caller's value is left as it was.
    if (!HasAttrOfType(node, name, nVariant::String))
    {
        return false;
    }
    value = node->GetStringAttr(name);
    return true;
}

bool Element::ReadBoolAttr(nSceneNode* node, const char* name, bool& value)
{
    if (!HasAttrOfType(node, name, nVariant::Bool))
    {
        return false;
    }
    value = node->GetBoolAttr(name);
    return true;
}

//------------------------------------------------------------------------------
//  Transform and screen rectangle
//------------------------------------------------------------------------------
matrix44 Element::ParentTransform(nTransformNode* node)
{
    matrix44 m;
    // Walks upward, multiplying on the right so the nearest parent comes first, and stops at the
    // first ancestor that is not a transform node, even when transform nodes lie above it.
    for (nRoot* p = node->GetParent(); p; p = p->GetParent())
    {
        nTransformNode* transformNode = dynamic_cast<nTransformNode*>(p);
        if (!transformNode)
        {
            break;
        }
        m *= transformNode->GetTransform();
    }
    return m;
}

matrix44 Element::GetTransform()
{
    n_assert2(this->gfxNode.isvalid(), "an element's transform is its node's");
    return this->gfxNode->GetTransform() * ParentTransform(this->gfxNode);
}

void Element::SetTransform(const matrix44& m)
{
    n_assert2(this->gfxNode.isvalid(), "an element's transform is its node's");
    matrix44 inverseParent = ParentTransform(this->gfxNode);
    inverseParent.InvertAffine();
    // GetTransform gives node times parents, so storing m times the inverse of the parents makes
    // it return m; InvertAffine takes the parents' product to be affine.
    this->gfxNode->SetTransform(m * inverseParent);
    this->UpdateScreenSpaceRect();
}

void Element::UpdateScreenSpaceRect()
{
    // Example for an identity transform: x -2 becomes clip -1 and screen 0, x 2 becomes 1; y 1.5
    // times 0.6667 is about clip 1, giving a top of 0, so a box from (-2,-1.5) to (2,1.5) covers
    // (0,0) to (1,1).
    const matrix44 m = this->GetTransform() * Server::Instance()->GetProjection();
    const bbox3& box = this->gfxNode->GetLocalBox();
    vector4 lo = m.TransformVector4(vector4(box.minCorner.x, box.minCorner.y, box.minCorner.z, 1.0f));
    vector4 hi = m.TransformVector4(vector4(box.maxCorner.x, box.maxCorner.y, box.maxCorner.z, 1.0f));
    lo *= 1.0f / lo.w;
    hi *= 1.0f / hi.w;
    this->screenSpaceRect = rectangle((lo.x + 1.0f) * 0.5f, 1.0f - (hi.y + 1.0f) * 0.5f, (hi.x + 1.0f) * 0.5f,
                                      1.0f - (lo.y + 1.0f) * 0.5f);
}

bool Element::Inside(const vector2& mousePos)
{
    if (!(this->visible && this->isValid))
    {
        return false;
    }
    // Recomputed on every test, since the node may have moved after the last update.
    this->UpdateScreenSpaceRect();
    return this->screenSpaceRect.Inside(mousePos);
}

//------------------------------------------------------------------------------
//  The element tree
//------------------------------------------------------------------------------
void Element::OnCreate(Element* parentElement)
{
    n_assert2(this->gfxNode.isvalid(), "an element is bound to its node before it is created");
    n_assert2(!this->IsValid(), "an element is created once");
    this->isValid = true;
    this->parent = parentElement;
    this->UpdateScreenSpaceRect();

    // Only direct children are scanned; deeper nodes become elements through the child element's
    // own OnCreate, reached via AddChild.
    for (nRoot* child = this->gfxNode->GetHead(); child; child = child->GetSucc())
    {
        nTransformNode* node = dynamic_cast<nTransformNode*>(child);
        // A child without "plGui" is skipped together with its whole subtree.
        if (!node || (-1 == node->FindAttrIndex("plGui")))
        {
            continue;
        }
        nString type;
        if (!ReadStringAttr(node, "plGuiType", type))
        {
            // a malformed resource keeps the rest of its screen
            continue;
        }
        // Canvases have no parent element, so one nested here is left out with its subtree.
        if (type == "Canvas")
        {
            n_log_print("UI: node '%s' is a canvas below another element; skipped\n", node->GetFullName().Get());
            continue;
        }
        Ptr<Element> guiElement = FactoryManager::Instance()->CreateElement(type);
        // An unknown type already stops with a fatal error inside CreateElement.
        n_assert2(guiElement.isvalid(), "guiElement: the factory makes every type it knows");
        // Bound before AddChild, because the child's OnCreate asserts a bound node.
        guiElement->SetGfxNode(node);
        this->AddChild(guiElement);
    }
}

void Element::AddChild(Element* elm)
{
    n_assert2(elm, "a child is an element");
    this->childElements.Append(elm);
    elm->OnCreate(this);
}

void Element::OnDestroy()
{
    // A second call, or one on an element never created, does nothing.
    if (!this->isValid)
    {
        return;
    }
    for (int i = 0; i < this->childElements.Size(); i++)
    {
        // Children are torn down depth first before Clear releases them, so each child's
        // destructor finds its own list empty.
        this->childElements[i]->OnDestroy();
    }
    this->childElements.Clear();
    this->parent = 0;
    this->isValid = false;
}

void Element::OnFrame()
{
    // A hidden element skips the frame work of its whole subtree, whatever the children's own
    // flags say.
    if (!this->visible)
    {
        return;
    }
    for (int i = 0; i < this->childElements.Size(); i++)
    {
        this->childElements[i]->OnFrame();
    }
}

void Element::OnRender()
{
    for (int i = 0; i < this->childElements.Size(); i++)
    {
        this->childElements[i]->OnRender();
    }
}

void Element::PutEvent(const nString& eventName)
{
    // A new event per call; it holds this element for as long as the event exists.
    Ptr<Event> event = Event::Create();
    event->SetEventName(eventName);
    event->SetElement(this);
    Server::Instance()->PutEvent(event);
}
}

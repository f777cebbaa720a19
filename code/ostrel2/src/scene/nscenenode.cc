//------------------------------------------------------------------------------
//  nSceneNode
//------------------------------------------------------------------------------
#include "scene/nscenenode.h"
#include "gfx2/nlight.h"
#include "kernel/nkernelserver.h"
#include "scene/nanimator.h"
#include "scene/nrendercontext.h"

#include <cstring>

// Base class of every node in a scene graph. Its capability queries answer false, and its Render
// and Apply methods do nothing until a subclass overrides them. Lifecycle calls (context created
// or destroyed, attach, stream declaration, preload) recurse depth-first through child objects
// that are scene nodes and skip any other kind. Animators are stored as paths and looked up on
// first use. Attributes are a list of name and variant pairs, read back by both name and type.
N_IMPLEMENT_CLASS_CMDS(nSceneNode, "nroot")

nSceneNode::nSceneNode() :
    animatorArray(1, 4),
    attrArray(0, 16),
    renderPri(0),
    resourcesValid(false),
    hints(0)
{
}

nSceneNode::~nSceneNode()
{
    // Both arrays are freed explicitly, which releases each entry's stored path, reference or
    // variant.
    this->attrArray.Delete();
    this->animatorArray.Delete();
}

bool nSceneNode::Release()
{
    // When only the caller's reference is left, resources are unloaded while the object is still
    // whole, before nRoot::Release drops it.
    if (1 == this->GetRefCount())
    {
        this->UnloadResources();
    }
    return nRoot::Release();
}

//------------------------------------------------------------------------------
//  Tree walks. Only scene nodes take part: an object file may put other
//  objects below a node, and those are skipped.
//------------------------------------------------------------------------------

nSceneNode* nSceneNode::GetFirstNodeChild() const
{
    for (nRoot* child = this->GetHead(); child; child = child->GetSucc())
    {
        // Children that are not scene nodes are passed over, so callers see only scene nodes.
        nSceneNode* node = dynamic_cast<nSceneNode*>(child);
        if (node)
        {
            return node;
        }
    }
    return nullptr;
}

nSceneNode* nSceneNode::GetNextNodeChild(nSceneNode* child) const
{
    // The child must be non-null and a sibling in this node's list; the search continues from its
    // successor.
    for (nRoot* next = child->GetSucc(); next; next = next->GetSucc())
    {
        nSceneNode* node = dynamic_cast<nSceneNode*>(next);
        if (node)
        {
            return node;
        }
    }
    return nullptr;
}

bool nSceneNode::LoadResources()
{
    // The base class only marks resources as valid; subclasses that really load data call this as
    // well.
    this->resourcesValid = true;
    return true;
}

void nSceneNode::UnloadResources()
{
    this->resourcesValid = false;
}

void nSceneNode::RenderContextCreated(nRenderContext* renderContext)
{
    n_assert(renderContext);
    // Every scene-node child receives the same context, so the whole subtree learns of it.
    for (nSceneNode* child = this->GetFirstNodeChild(); child; child = this->GetNextNodeChild(child))
    {
        child->RenderContextCreated(renderContext);
    }
}

void nSceneNode::RenderContextDestroyed(nRenderContext* renderContext)
{
    n_assert(renderContext);
    for (nSceneNode* child = this->GetFirstNodeChild(); child; child = this->GetNextNodeChild(child))
    {
        child->RenderContextDestroyed(renderContext);
    }
}

void nSceneNode::Attach(nSceneServer* sceneServer, nRenderContext* renderContext)
{
    n_assert(sceneServer);
    n_assert(renderContext);
    for (nSceneNode* child = this->GetFirstNodeChild(); child; child = this->GetNextNodeChild(child))
    {
        child->Attach(sceneServer, renderContext);
    }
}

void nSceneNode::UpdateInstanceStreamDecl(nInstanceStream::Declaration& decl)
{
    for (nSceneNode* child = this->GetFirstNodeChild(); child; child = this->GetNextNodeChild(child))
    {
        child->UpdateInstanceStreamDecl(decl);
    }
}

void nSceneNode::PreloadResources()
{
    // The node loads its own resources before its children's. Nodes whose resources are already
    // valid are not reloaded, but their children are still visited.
    if (!this->resourcesValid)
    {
        this->LoadResources();
    }
    for (nSceneNode* child = this->GetFirstNodeChild(); child; child = this->GetNextNodeChild(child))
    {
        child->PreloadResources();
    }
}

//------------------------------------------------------------------------------
//  What a node is and does: nothing, until a subclass says otherwise.
//------------------------------------------------------------------------------

bool nSceneNode::HasTransform() const
{
    return false;
}

bool nSceneNode::HasGeometry() const
{
    return false;
}

bool nSceneNode::HasShader() const
{
    return false;
}

bool nSceneNode::HasLight() const
{
    return false;
}

bool nSceneNode::HasShadow() const
{
    return false;
}

bool nSceneNode::HasCamera() const
{
    return false;
}

bool nSceneNode::RenderTransform(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/,
                                 const matrix44& /*parentMatrix*/)
{
    return false;
}

bool nSceneNode::ApplyGeometry(nSceneServer* /*sceneServer*/)
{
    return false;
}

bool nSceneNode::RenderGeometry(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/)
{
    return false;
}

void nSceneNode::RenderDebug(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/,
                             const matrix44& /*modelMatrix*/)
{
}

bool nSceneNode::ApplyShader(nSceneServer* /*sceneServer*/)
{
    return false;
}

bool nSceneNode::RenderShader(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/)
{
    return false;
}

const nLight& nSceneNode::ApplyLight(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/,
                                     const matrix44& /*lightTransform*/, const vector4& /*shadowLightMask*/)
{
    // Every call shares one default light, so a node without a light still returns a valid
    // reference.
    static const nLight appliedLight;
    return appliedLight;
}

const nLight& nSceneNode::RenderLight(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/,
                                      const matrix44& /*lightTransform*/)
{
    static const nLight renderedLight;
    return renderedLight;
}

bool nSceneNode::ApplyShadow(nSceneServer* /*sceneServer*/)
{
    return false;
}

bool nSceneNode::RenderShadow(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/,
                              const matrix44& /*modelMatrix*/)
{
    return false;
}

bool nSceneNode::RenderCamera(const matrix44& /*modelMatrix*/, const matrix44& /*viewMatrix*/,
                              const matrix44& /*projectionMatrix*/)
{
    return false;
}

//------------------------------------------------------------------------------
//  Animators
//------------------------------------------------------------------------------

void nSceneNode::AddAnimator(const char* path)
{
    n_assert2(path, "an animator is added by its path");
    AnimatorEntry entry;
    // Only the path is stored; the object is looked up when the animator is first used.
    entry.path = path;
    this->animatorArray.Append(entry);
}

const char* nSceneNode::GetAnimatorAt(int index) const
{
    // The index is not checked here, so callers must keep it in 0..GetNumAnimators()-1.
    return this->animatorArray[index].path.Get();
}

nRoot* nSceneNode::ResolveAnimator(AnimatorEntry& entry)
{
    if (!entry.ref.isvalid())
    {
        // An empty path is treated like a failed lookup, and both are fatal. After the first
        // success, the result is cached in entry.ref, so later calls skip the lookup.
        nRoot* obj = entry.path.IsEmpty() ? nullptr : nKernelServer::Instance()->Lookup(entry.path.Get());
        if (!obj)
        {
            n_fatal_error("nAutoRef: no target object '%s'!\n",
                          entry.path.IsEmpty() ? "NOT INITIALIZED" : entry.path.Get());
        }
        entry.ref = obj;
    }
    return entry.ref.get();
}

void nSceneNode::RemoveAnimator(const char* name)
{
    n_assert2(name, "an animator is removed by its object's name");
    for (int i = 0; i < this->animatorArray.Size(); i++)
    {
        // Each entry is resolved while searching, so an entry that cannot be resolved is fatal
        // even when it is not the target.
        nRoot* obj = this->ResolveAnimator(this->animatorArray[i]);
        // Entries are matched by the object's name, not by the stored path; only the first match
        // is erased.
        if (0 == strcmp(obj->GetName(), name))
        {
            this->animatorArray.Erase(i);
            return;
        }
    }
}

void nSceneNode::InvokeAnimators(int type, nRenderContext* renderContext)
{
    const int num = this->animatorArray.Size();
    // The early return lets nodes without animators be called with a null context, because the
    // assert comes only afterwards.
    if (0 == num)
    {
        return;
    }
    n_assert(renderContext);
    nKernelServer* ks = nKernelServer::Instance();
    // The node is pushed as the working object, so animator paths are looked up from this node
    // during the loop.
    ks->PushCwd(this);
    for (int i = 0; i < num; i++)
    {
        AnimatorEntry& entry = this->animatorArray[i];
        nAnimator* animator = dynamic_cast<nAnimator*>(this->ResolveAnimator(entry));
        if (!animator)
        {
            n_fatal_error("nSceneNode::InvokeAnimators(): '%s' of node '%s' is no animator!\n", entry.path.Get(),
                          this->GetFullName().Get());
        }
        // Animators of other types are skipped; for example, a transform pass runs only the
        // animators whose type equals that pass's type.
        if (animator->GetAnimatorType() == type)
        {
            animator->Animate(this, renderContext);
        }
    }
    ks->PopCwd();
}

//------------------------------------------------------------------------------
//  Priority and attributes
//------------------------------------------------------------------------------

void nSceneNode::SetRenderPri(int pri)
{
    // The value must fit -127..127; the script command checks the same range and logs instead of
    // asserting.
    n_assert2((pri >= -127) && (pri <= 127), "render priorities lie in -127..127");
    this->renderPri = pri;
}

void nSceneNode::SetIntAttr(const char* name, int val)
{
    // Each setter appends a new entry without looking for an existing name. Because lookups return
    // the first match, a second set of the same name is not seen by the getters.
    this->attrArray.Append(Attr(name, nVariant(val)));
}

void nSceneNode::SetFloatAttr(const char* name, float val)
{
    this->attrArray.Append(Attr(name, nVariant(val)));
}

void nSceneNode::SetBoolAttr(const char* name, bool val)
{
    this->attrArray.Append(Attr(name, nVariant(val)));
}

void nSceneNode::SetStringAttr(const char* name, const char* val)
{
    this->attrArray.Append(Attr(name, nVariant(val)));
}

void nSceneNode::SetVector3Attr(const char* name, const vector3& val)
{
    this->attrArray.Append(Attr(name, nVariant(val)));
}

void nSceneNode::SetVector4Attr(const char* name, const vector4& val)
{
    this->attrArray.Append(Attr(name, nVariant(val)));
}

int nSceneNode::FindAttrIndex(const char* name) const
{
    n_assert2(name, "attributes are found by name");
    for (int i = 0; i < this->attrArray.Size(); i++)
    {
        if (0 == strcmp(this->attrArray[i].GetName().Get(), name))
        {
            return i;
        }
    }
    // -1 means that no attribute has that name.
    return -1;
}

const nVariant& nSceneNode::GetAttrValue(const char* name, nVariant::Type type) const
{
    const int index = this->FindAttrIndex(name);
    // A missing name and a type mismatch are both fatal, with no conversion: an Int attribute read
    // through GetFloatAttr ends the program.
    if ((-1 == index) || (this->attrArray[index].GetValue().GetType() != type))
    {
        n_fatal_error("nSceneNode: node '%s' has no attribute '%s' of that type!\n", this->GetFullName().Get(), name);
    }
    return this->attrArray[index].GetValue();
}

int nSceneNode::GetIntAttr(const char* name) const
{
    return this->GetAttrValue(name, nVariant::Int).GetInt();
}

float nSceneNode::GetFloatAttr(const char* name) const
{
    return this->GetAttrValue(name, nVariant::Float).GetFloat();
}

bool nSceneNode::GetBoolAttr(const char* name) const
{
    return this->GetAttrValue(name, nVariant::Bool).GetBool();
}

nString nSceneNode::GetStringAttr(const char* name) const
{
    // The string is copied into a new nString, so the caller does not keep a pointer into the
    // variant.
    return nString(this->GetAttrValue(name, nVariant::String).GetString());
}

const vector3& nSceneNode::GetVector3Attr(const char* name) const
{
    return this->GetAttrValue(name, nVariant::Vector3).GetVector3();
}

const vector4& nSceneNode::GetVector4Attr(const char* name) const
{
    return this->GetAttrValue(name, nVariant::Vector4).GetVector4();
}

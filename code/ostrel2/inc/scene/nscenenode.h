#ifndef N_SCENENODE_H
#define N_SCENENODE_H
//------------------------------------------------------------------------------
//  nSceneNode: base of every node of the scene graph.
//
//  A tree of scene nodes (usually built by an object file) is drawn any
//  number of times per frame, once per instance; whatever differs between
//  instances lives in the nRenderContext handed to every call. The scene
//  server walks a tree only through the virtual operations below: it
//  attaches a tree with a context, asks each node what it is (transform,
//  geometry, shader, light, shadow, camera) and later calls the apply
//  operations once per run of equal nodes and the render operations once
//  per instance.
//
//  The node's own data: a local box, a list of animators (paths resolved on
//  first use, relative to the node), typed tool attributes, a render
//  priority (-127..127, lower is drawn first), free hint bits and whether
//  its resources are loaded.
//------------------------------------------------------------------------------
#include "gfx2/ninstancestream.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include "mathlib/bbox.h"
#include "mathlib/matrix44.h"
#include "mathlib/vector3.h"
#include "mathlib/vector4.h"
#include "util/narray.h"
#include "util/nstring.h"
#include "util/nvariant.h"

class nLight;
class nRenderContext;
class nSceneServer;

class nSceneNode : public nRoot
{
public:
    /// a named tool value stored with the node
    class Attr
    {
    public:
        Attr() {}
        Attr(const char* n, const nVariant& v) : name(n), value(v) {}

        const nString& GetName() const { return this->name; }
        const nVariant& GetValue() const { return this->value; }

    private:
        nString name;
        nVariant value;
    };

    nSceneNode();

    /// unloads the resources when the last reference goes
    bool Release() override;
    bool SaveCmds(nPersistServer* ps) override;

    /// sets the resources valid; overrides load theirs and call it
    virtual bool LoadResources();
    virtual void UnloadResources();
    /// tells every child about a new instance
    virtual void RenderContextCreated(nRenderContext* renderContext);
    virtual void RenderContextDestroyed(nRenderContext* renderContext);
    /// attaches every child
    virtual void Attach(nSceneServer* sceneServer, nRenderContext* renderContext);
    virtual bool HasTransform() const;
    virtual bool HasGeometry() const;
    virtual bool HasShader() const;
    virtual bool HasLight() const;
    virtual bool HasShadow() const;
    virtual bool HasCamera() const;
    virtual bool RenderTransform(nSceneServer* sceneServer, nRenderContext* renderContext,
                                 const matrix44& parentMatrix);
    virtual bool ApplyGeometry(nSceneServer* sceneServer);
    virtual bool RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext);
    virtual void RenderDebug(nSceneServer* sceneServer, nRenderContext* renderContext, const matrix44& modelMatrix);
    virtual bool ApplyShader(nSceneServer* sceneServer);
    virtual bool RenderShader(nSceneServer* sceneServer, nRenderContext* renderContext);
    /// the light handed to the gfx server; the base answers a default light
    virtual const nLight& ApplyLight(nSceneServer* sceneServer, nRenderContext* renderContext,
                                     const matrix44& lightTransform, const vector4& shadowLightMask);
    virtual const nLight& RenderLight(nSceneServer* sceneServer, nRenderContext* renderContext,
                                      const matrix44& lightTransform);
    virtual bool ApplyShadow(nSceneServer* sceneServer);
    virtual bool RenderShadow(nSceneServer* sceneServer, nRenderContext* renderContext, const matrix44& modelMatrix);
    virtual bool RenderCamera(const matrix44& modelMatrix, const matrix44& viewMatrix, const matrix44& projectionMatrix);
    /// passes the declaration to every child
    virtual void UpdateInstanceStreamDecl(nInstanceStream::Declaration& decl);

    /// appends an unresolved animator path (relative to the node)
    void AddAnimator(const char* path);
    /// removes the first animator whose object is named so
    void RemoveAnimator(const char* name);
    int GetNumAnimators() const { return this->animatorArray.Size(); }
    const char* GetAnimatorAt(int index) const;
    /// runs the animators of that type (1 transform, 2 shader, 3 blend shape)
    void InvokeAnimators(int type, nRenderContext* renderContext);

    void SetLocalBox(const bbox3& b) { this->localBox = b; }
    const bbox3& GetLocalBox() const { return this->localBox; }
    void SetRenderPri(int pri);
    int GetRenderPri() const { return this->renderPri; }
    void AddHints(ushort h) { this->hints |= h; }
    void ClearHints(ushort h) { this->hints &= ~h; }
    ushort GetHints() const { return this->hints; }
    /// every one of the bits is set
    bool HasHints(ushort h) const { return h == (this->hints & h); }

    /// append a new attribute; one of the same name stays where it is
    void SetIntAttr(const char* name, int val);
    void SetFloatAttr(const char* name, float val);
    void SetBoolAttr(const char* name, bool val);
    void SetStringAttr(const char* name, const char* val);
    void SetVector3Attr(const char* name, const vector3& val);
    void SetVector4Attr(const char* name, const vector4& val);
    /// the first attribute of that name, -1 when none
    int FindAttrIndex(const char* name) const;
    int GetNumAttrs() const { return this->attrArray.Size(); }
    const Attr& GetAttrAt(int index) const { return this->attrArray[index]; }
    /// the getters need the attribute present with that type
    int GetIntAttr(const char* name) const;
    float GetFloatAttr(const char* name) const;
    bool GetBoolAttr(const char* name) const;
    nString GetStringAttr(const char* name) const;
    const vector3& GetVector3Attr(const char* name) const;
    const vector4& GetVector4Attr(const char* name) const;

    bool AreResourcesValid() const { return this->resourcesValid; }
    /// loads this node's resources when needed, then every child's
    void PreloadResources();

protected:
    /// an animator path and the object it named when it was first used
    struct AnimatorEntry
    {
        nString path;
        nRef<nRoot> ref;
    };

    ~nSceneNode() override;
    /// the first child that is a scene node, and the next one
    nSceneNode* GetFirstNodeChild() const;
    nSceneNode* GetNextNodeChild(nSceneNode* child) const;
    /// the attribute of that name and type; fatal when there is none
    const nVariant& GetAttrValue(const char* name, nVariant::Type type) const;
    /// the entry's object, resolved from the working object on first use;
    /// fatal when the path names nothing
    nRoot* ResolveAnimator(AnimatorEntry& entry);

    bbox3 localBox;
    nArray<AnimatorEntry> animatorArray;
    nArray<Attr> attrArray;
    int renderPri;
    bool resourcesValid;
    ushort hints;
};

#endif

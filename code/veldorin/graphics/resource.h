#ifndef GRAPHICS_RESOURCE_H
#define GRAPHICS_RESOURCE_H
//------------------------------------------------------------------------------
//  Graphics::Resource
//
//  A scene node named by a path of at least two components, category and
//  object ("examples/ship"), optionally followed by descendants of that
//  object ("examples/ship/model/hull"). Loading finds the node below the
//  graphics root "/res/gfx" and shares it, or loads "gfxlib:<category>/
//  <object>.o2" into the category object first. A loaded resource holds one
//  count on the node and one on the object; the objects go when the last
//  user unloads. "characters/<name>/skeleton" loads the character's
//  skeleton file into "<name>_skeleton/skeleton".
//
//  Names are kept without empty components, so "a/b/" and "a//b" are the
//  resource "a/b" whoever formed them.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "kernel/nref.h"
#include "util/nstring.h"

class nRoot;
class nSceneNode;

namespace Graphics
{
class Resource : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Resource)
public:
    Resource();
    /// unloads a loaded resource
    virtual ~Resource();

    /// set while unloaded; empty components are dropped
    void SetName(const nString& name);
    const nString& GetName() const { return this->name; }

    /// a missing object file or descendant is fatal
    void Load();
    void Unload();
    bool IsLoaded() const { return this->refNode.isvalid(); }

    /// the node the whole path names; fatal while unloaded
    nSceneNode* GetNode() const { return this->refNode.get(); }
    /// the object at category/object below the graphics root, null when none
    nRoot* GetRootNode() const;

private:
    /// the name's components without empty ones
    void Split(nArray<nString>& tokens) const;
    /// the node below the graphics root, loading its object file first
    void LoadFromFile(nRoot* gfxRoot, const nString& category, const nString& object, const nString& folder,
                      const nArray<nString>& tokens);

    nString name;
    nRef<nSceneNode> refRootNode;
    nRef<nSceneNode> refNode;
};
}
#endif

#ifndef N_CHARACTER3NODE_H
#define N_CHARACTER3NODE_H
//------------------------------------------------------------------------------
//  nCharacter3Node: the root of a character assembled from its folder
//  rather than from one object file. A character named N (the node's
//  object name) has
//
//      gfxlib:characters/N/skins/...       skin object files ("o2"), each a
//                                          scene subtree, in sub-folders
//      anims:characters/N/animations       its clips (nCharacter3SkinAnimator)
//      anims:characters/N/variations       its variations (ditto)
//      proj:export/gfxlib/characters/N/skinlists/_auto_default_.xml
//                                          the skins visible by default
//
//  The skins load as children of the node. A skin is known by its
//  three-part path, the last two folder names and the file name without
//  extension (body/armor/mat), and in character sets by its object name:
//  the file name, or the three parts joined by "_" when another skin of
//  the character has the same file name. Every frame the node switches
//  each skin on or off from the render context's character set.
//------------------------------------------------------------------------------
#include "kernel/nref.h"
#include "scene/ntransformnode.h"
#include "util/narray.h"
#include "util/nstring.h"
#include "variable/nvariable.h"

class nCharacter3SkinAnimator;
class nClass;

class nCharacter3Node : public nTransformNode
{
public:
    nCharacter3Node();

    /// only what a scene node saves: the skins come from the folder
    bool SaveCmds(nPersistServer* ps) override;
    /// loads the skins, grows the boxes around them, applies the default
    /// skin list
    bool LoadResources() override;
    /// unloads and removes the skins; the next LoadResources() loads them
    /// afresh
    void UnloadResources() override;
    /// the skins' active flags from the context's character set
    bool RenderTransform(nSceneServer* sceneServer, nRenderContext* renderContext,
                         const matrix44& parentMatrix) override;

    /// the object names of the skins, in load order
    nArray<nString> GetSkinNames() const;
    /// the three-part paths of the skins, in the same order
    nArray<nString> GetSkinPaths() const { return this->skinPaths; }
    int GetNumSkins() const { return this->skinNodes.Size(); }
    /// null when the skin was removed from the tree
    nSceneNode* GetSkinNodeAt(int index) const { return this->skinNodes[index].get_unsafe(); }
    /// the variation names of the character's character3 skin animator
    nArray<nString> GetAvailableVariations() const;

    /// node when its class is exactly cl, else the first match among the
    /// nodes after it and their subtrees, else in its own subtree
    static nRoot* FindFirstNodeOfClass(nRoot* node, const nClass* cl);
    /// reads a skin list: the skins' three names each followed by a blank,
    /// and the variation; false when the file is missing or unusable
    static bool ReadSkinList(const nString& fileName, nString& skins, nString& variation);

protected:
    ~nCharacter3Node() override;

    /// the object files below the folder, sub-folders first, in name order
    void CollectSkinFiles(const nString& dirName, nArray<nString>& files) const;
    /// loads every skin object file of the character as a child
    void LoadSkins(const nString& dirName);
    /// the local box around every skin and the origin, and the ancestors'
    /// boxes grown by it
    void UpdateBoundingBox();
    /// applies the default skin list to the skins' active flags
    void ApplyDefaultSkinList();
    /// the character's character3 skin animator, null without one
    nCharacter3SkinAnimator* FindSkinAnimator() const;

    nClass* transformNodeClass;
    nArray<nRef<nSceneNode>> skinNodes;
    nArray<nString> skinPaths;
    nVariable::Handle charSetVarHandle;
    /// reported once per node
    mutable bool missingAnimatorReported;
    bool missingSetReported;
};

#endif

//------------------------------------------------------------------------------
//  nCharacter3Node
//------------------------------------------------------------------------------
#include "scene/ncharacter3node.h"
#include "character/ncharacter3set.h"
#include "character/nskinlist.h"
#include "file/ndirectory.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/ncharacter3skinanimator.h"
#include "scene/nrendercontext.h"
#include "variable/nvariableserver.h"

// no commands of its own: the skins come from the character's folder
N_IMPLEMENT_CLASS_CMDS(nCharacter3Node, "ntransformnode")

void n_initcmds_nCharacter3Node(nClass* cl)
{
    // An empty command table: the skins come from folders, not from script.
    cl->BeginCmds();
    cl->EndCmds();
}

namespace
{
/// the last two folder names and the file name without extension
nString ThreePartPath(const nString& path)
{
    // Splits on both slashes and keeps the last three parts. For example,
    // "skins/body/armor/mat.o2" gives "body/armor/mat", and a path with fewer parts keeps all of
    // them.
    nArray<nString> parts;
    path.Tokenize("/\\", parts);
    const int num = parts.Size();
    nString result;
    for (int i = n_max(0, num - 3); i < num; i++)
    {
        nString part = parts[i];
        if (i == num - 1)
        {
            part.StripExtension();
        }
        if (result.IsValid())
        {
            result.Append("/");
        }
        result.Append(part);
    }
    return result;
}

nString FileBaseName(const nString& path)
{
    // For example, "body/armor/mat.o2" gives "mat".
    nString name = path.FileNamePart();
    name.StripExtension();
    return name;
}
}

nCharacter3Node::nCharacter3Node() :
    transformNodeClass(nKernelServer::Instance()->FindClass("ntransformnode")),
    skinNodes(0, 16),
    skinPaths(0, 16),
    charSetVarHandle(nVariableServer::Instance()->GetVariableHandle("charSetPointer")),
    missingAnimatorReported(false),
    missingSetReported(false)
{
    // Both the class and the variable handle are looked up once here and reused on every frame.
    n_assert(this->transformNodeClass);
}

nCharacter3Node::~nCharacter3Node()
{
    this->skinNodes.Delete();
    this->skinPaths.Delete();
}

bool nCharacter3Node::SaveCmds(nPersistServer* ps)
{
    return nSceneNode::SaveCmds(ps);
}

//------------------------------------------------------------------------------
//  Skins
//------------------------------------------------------------------------------

void nCharacter3Node::CollectSkinFiles(const nString& dirName, nArray<nString>& files) const
{
    // Walks the folders recursively. A subfolder path is built from dirName and the entry's
    // file-name part, and only ".o2" files are collected.
    nDirectory* dir = nFileServer2::Instance()->NewDirectoryObject();
    n_assert(dir);
    if (dir->Open(dirName))
    {
        if (!dir->IsEmpty())
        {
            do
            {
                const nString entry = dir->GetEntryName();
                if (nDirectory::DIRECTORY == dir->GetEntryType())
                {
                    nString subDir = dirName;
                    subDir.Append("/");
                    subDir.Append(entry.FileNamePart());
                    this->CollectSkinFiles(subDir, files);
                }
                else if (entry.CheckExtension("o2"))
                {
                    files.Append(entry);
                }
            } while (dir->SetToNextEntry());
        }
        dir->Close();
    }
    delete dir;
}

void nCharacter3Node::LoadSkins(const nString& dirName)
{
    nArray<nString> files(0, 16);
    this->CollectSkinFiles(dirName, files);

    nKernelServer* ks = nKernelServer::Instance();
    // Loads with this node as the current working object, and checks names with Find on this same
    // node.
    ks->PushCwd(this);
    for (int i = 0; i < files.Size(); i++)
    {
        const nString& file = files[i];
        const nString skinPath = ThreePartPath(file);
        // Skins of one file name in different folders (body/armor/mat and
        // head/helmet/mat) would load as two objects of one name; each of
        // them takes its three parts instead.
        nString name = FileBaseName(file);
        // The count includes the file itself, so a value above 1 means another file shares its
        // base name. Example: "body/armor/mat" and "head/helmet/mat" become "body_armor_mat" and
        // "head_helmet_mat", and a taken name becomes "body_armor_mat_2", then "_3".
        int sameName = 0;
        for (int k = 0; k < files.Size(); k++)
        {
            sameName += (FileBaseName(files[k]) == name) ? 1 : 0;
        }
        if (sameName > 1 || this->Find(name.Get()))
        {
            name = skinPath;
            name.ReplaceChar('/', '_');
            const nString base = name;
            for (int n = 2; this->Find(name.Get()); n++)
            {
                name.Format("%s_%d", base.Get(), n);
            }
        }
        nObject* obj = ks->GetPersistServer()->LoadObject(file.Get(), name.Get());
        nSceneNode* skin = dynamic_cast<nSceneNode*>(obj);
        // Failed or foreign objects are skipped before anything is appended, which keeps skinNodes
        // and skinPaths index-aligned.
        if (!skin)
        {
            n_log_print("nCharacter3Node: '%s': skin '%s' %s, skipped\n", this->GetFullName().Get(), file.Get(),
                        obj ? "is no scene node" : "does not load");
            if (obj)
            {
                obj->Release();
            }
            continue;
        }
        this->skinNodes.Append(nRef<nSceneNode>(skin));
        this->skinPaths.Append(skinPath);
    }
    ks->PopCwd();
}

// Each skin's box is first moved into this node's space by the skin's transform. Ancestors only
// grow to include the box, never shrink, and the walk stops at the first ancestor that is not a
// transform node.
void nCharacter3Node::UpdateBoundingBox()
{
    // the origin always lies inside: the box starts as that point
    bbox3 box(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 0.0f));
    for (int i = 0; i < this->skinNodes.Size(); i++)
    {
        nSceneNode* skin = this->skinNodes[i].get_unsafe();
        if (skin && skin->IsA(this->transformNodeClass))
        {
            bbox3 skinBox = skin->GetLocalBox();
            skinBox.Transform(static_cast<nTransformNode*>(skin)->GetTransform());
            box.Extend(skinBox);
        }
    }
    this->SetLocalBox(box);
    for (nRoot* ancestor = this->GetParent(); ancestor; ancestor = ancestor->GetParent())
    {
        if (!ancestor->IsA(this->transformNodeClass))
        {
            break;
        }
        nTransformNode* node = static_cast<nTransformNode*>(ancestor);
        bbox3 grown = node->GetLocalBox();
        grown.Extend(box);
        node->SetLocalBox(grown);
    }
}

bool nCharacter3Node::ReadSkinList(const nString& fileName, nString& skins, nString& variation)
{
    // The outputs are cleared first, so a failed load leaves both of them empty.
    skins.Clear();
    variation.Clear();
    nSkinList list;
    if (!list.Load(fileName))
    {
        return false;
    }
    skins = list.GetSkins();
    variation = list.GetVariation();
    return true;
}

void nCharacter3Node::ApplyDefaultSkinList()
{
    nString fileName;
    fileName.Format("proj:export/gfxlib/characters/%s/skinlists/_auto_default_.xml", this->GetName());
    nSkinList list;
    if (!list.Load(fileName))
    {
        return;
    }
    for (int i = 0; i < this->skinNodes.Size(); i++)
    {
        nSceneNode* skin = this->skinNodes[i].get_unsafe();
        if (skin && skin->IsA(this->transformNodeClass))
        {
            // skinPaths[i] is the three-part path of skin i and is what the list is matched
            // against. When the list file is missing, every skin keeps its current active flag.
            static_cast<nTransformNode*>(skin)->SetActive(list.Lists(this->skinPaths[i]));
        }
    }
}

bool nCharacter3Node::LoadResources()
{
    if (this->AreResourcesValid())
    {
        return true;
    }
    // Only the base result is returned. A skin that fails to load is logged and skipped, and it
    // does not fail the node.
    const bool result = nTransformNode::LoadResources();
    nString skinDir;
    skinDir.Format("gfxlib:characters/%s/skins", this->GetName());
    // The order matters: the bounding box and the default list both work from the skins just
    // loaded.
    this->LoadSkins(skinDir);
    this->UpdateBoundingBox();
    this->ApplyDefaultSkinList();
    return result;
}

void nCharacter3Node::UnloadResources()
{
    if (!this->AreResourcesValid())
    {
        return;
    }
    nTransformNode::UnloadResources();
    // the next load reads the folder again; skins kept here would be
    // loaded a second time beside themselves
    for (int i = 0; i < this->skinNodes.Size(); i++)
    {
        nSceneNode* skin = this->skinNodes[i].get_unsafe();
        if (skin)
        {
            // Each reference is invalidated before its release, so no reference in the array
            // points at a released skin.
            this->skinNodes[i].invalidate();
            skin->Release();
        }
    }
    this->skinNodes.Clear();
    this->skinPaths.Clear();
}

//------------------------------------------------------------------------------
//  Per frame
//------------------------------------------------------------------------------

nArray<nString> nCharacter3Node::GetSkinNames() const
{
    nArray<nString> names(0, 16);
    for (int i = 0; i < this->skinNodes.Size(); i++)
    {
        const nSceneNode* skin = this->skinNodes[i].get_unsafe();
        // A lost skin still takes a slot, as an empty name, so index i keeps matching skin i,
        // which RenderTransform relies on.
        names.Append(skin ? skin->GetName() : "");
    }
    return names;
}

nRoot* nCharacter3Node::FindFirstNodeOfClass(nRoot* node, const nClass* cl)
{
    // node and the siblings after it first, then their subtrees from the
    // last sibling back: the order of searching sibling before child
    nArray<nRoot*> chain(0, 16);
    for (nRoot* cur = node; cur; cur = cur->GetSucc())
    {
        // Matches the exact class through GetClass, so objects of a subclass are not found.
        if (cur->GetClass() == cl)
        {
            return cur;
        }
        chain.Append(cur);
    }
    for (int i = chain.Size() - 1; i >= 0; i--)
    {
        nRoot* found = FindFirstNodeOfClass(chain[i]->GetHead(), cl);
        if (found)
        {
            return found;
        }
    }
    return nullptr;
}

nCharacter3SkinAnimator* nCharacter3Node::FindSkinAnimator() const
{
    nClass* cl = nKernelServer::Instance()->FindClass("ncharacter3skinanimator");
    n_assert(cl);
    // the character's own animator first: siblings of the node may be
    // other characters with animators of their own
    nRoot* found = FindFirstNodeOfClass(this->GetHead(), cl);
    if (!found)
    {
        // The fallback starts at this node itself, so it also covers the siblings after it and
        // their subtrees.
        found = FindFirstNodeOfClass(const_cast<nCharacter3Node*>(this), cl);
    }
    return static_cast<nCharacter3SkinAnimator*>(found);
}

nArray<nString> nCharacter3Node::GetAvailableVariations() const
{
    const nCharacter3SkinAnimator* animator = this->FindSkinAnimator();
    if (!animator)
    {
        if (!this->missingAnimatorReported)
        {
            // The flag is set before logging, so the message appears once per node rather than
            // once per frame.
            this->missingAnimatorReported = true;
            n_log_print("nCharacter3Node: '%s' has no character3 skin animator, so no variations\n",
                        this->GetFullName().Get());
        }
        return nArray<nString>(0, 16);
    }
    return animator->GetVariationNames();
}

bool nCharacter3Node::RenderTransform(nSceneServer* sceneServer, nRenderContext* renderContext,
                                      const matrix44& parentMatrix)
{
    n_assert(renderContext);
    nVariable* var = renderContext->FindLocalVar(this->charSetVarHandle);
    nCharacter3Set* characterSet = nullptr;
    if (var && nVariable::Object == var->GetType() && var->GetObj())
    {
        // A set of any other kind casts to null and is handled as a missing set.
        characterSet = dynamic_cast<nCharacter3Set*>(static_cast<nCharacterSet*>(var->GetObj()));
    }
    if (characterSet)
    {
        // On the first use of a set, the skins load and the set is initialized with skin names and
        // variations, both indexed like skinNodes.
        if (!characterSet->IsValid())
        {
            if (!this->AreResourcesValid())
            {
                this->LoadResources();
            }
            characterSet->Init(this->GetSkinNames(), this->GetAvailableVariations());
        }
        const int numVisible = characterSet->GetNumAvailableSkins();
        for (int i = 0; i < this->skinNodes.Size(); i++)
        {
            nSceneNode* skin = this->skinNodes[i].get_unsafe();
            if (skin && skin->IsA(this->transformNodeClass))
            {
                // A skin at or beyond the set's count of available skins is always turned off.
                static_cast<nTransformNode*>(skin)->SetActive(i < numVisible && characterSet->IsSkinVisibleAt(i));
            }
        }
    }
    else if (!this->missingSetReported)
    {
        // its skins keep the flags they have
        this->missingSetReported = true;
        n_log_print("nCharacter3Node: '%s': a render context holds no character3 set in 'charSetPointer'\n",
                    this->GetFullName().Get());
    }
    // The base renders the skins as children, with the active flags just set.
    return nTransformNode::RenderTransform(sceneServer, renderContext, parentMatrix);
}

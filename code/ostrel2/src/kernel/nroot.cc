//------------------------------------------------------------------------------
//  nRoot: named objects in the object tree.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "util/narray.h"

#include <cstdlib>
#include <cstring>

namespace
{
/// the object a new object at the path would hang in, the way the kernel
/// creates it (missing levels made on the way); null when the path climbs
/// above the root
nRoot* LandingPlace(nKernelServer* ks, const char* path)
{
    // Paths of N_MAXPATH or more give null; the copy is needed because strtok_r writes into it.
    if (strlen(path) >= N_MAXPATH)
    {
        return nullptr;
    }
    char buf[N_MAXPATH];
    n_string_copy(buf, path, sizeof(buf));
    nRoot* cur = (buf[0] == '/') ? ks->GetRoot() : ks->GetCwd();
    // levels below cur that do not exist yet
    int made = 0;
    char* save = nullptr;
    for (char* tok = strtok_r(buf, "/", &save); tok && cur; tok = strtok_r(nullptr, "/", &save))
    {
        if (0 == strcmp(tok, "."))
        {
            continue;
        }
        if (0 == strcmp(tok, ".."))
        {
            if (made > 0)
            {
                made--;
            }
            else
            {
                // Climbing above the root gives null, which ends the loop.
                cur = cur->GetParent();
            }
            continue;
        }
        nRoot* next = (0 == made) ? cur->Find(tok) : nullptr;
        if (next)
        {
            cur = next;
        }
        else
        {
            made++;
        }
    }
    return cur;
}
}

// childNode carries this object as its payload, which GetHead and the other walks turn back into
// an nRoot. childIndex stays null until enough children exist.
nRoot::nRoot() :
    childNode(this),
    parent(nullptr),
    saveFlags(0),
    lockedForDestroy(false),
    useCount(0),
    deferringUse(nullptr),
    numChildren(0),
    childIndex(nullptr)
{
}

nRoot::~nRoot()
{
    n_assert(this->refCount == 0);
    // InstanceOrNull lets objects be destroyed after the kernel is gone.
    nKernelServer* ks = nKernelServer::InstanceOrNull();
    if (ks)
    {
        ks->ForgetCwd(this);
    }
    // children die with their parent whatever their counts
    nRoot* child;
    // Each child is released until its own destructor runs, which unlinks it, so GetHead moves on.
    // A child with 3 references is released 3 times.
    while ((child = this->GetHead()) != nullptr)
    {
        while (!child->Release())
        {
        }
    }
    this->Remove();
    // The lock taken in Release is freed here; an object deleted any other way never took it.
    if (this->lockedForDestroy)
    {
        this->lockedForDestroy = false;
        this->mutex.unlock();
    }
    n_assert(0 == this->childList.GetHead());
    delete this->childIndex;
    this->childIndex = nullptr;
    this->name.Clear();
}

bool nRoot::Release()
{
    n_assert(this->refCount > 0);
    if (--this->refCount == 0)
    {
        // nobody may be working on the object while it is torn down
        this->mutex.lock();
        this->lockedForDestroy = true;
        delete this;
        return true;
    }
    return false;
}

void nRoot::Initialize()
{
}

// Every use raises useCount. With Defer, only the first deferring use of an object, when none is
// set yet, takes ownership of deletes queued during it; nested ones do not. ref empties if the
// object is deleted meanwhile.
nRoot::InUse::InUse(nRoot* obj, Deletes deletes) : ref(obj), ownsDeletes(false)
{
    if (obj)
    {
        obj->useCount++;
        if ((Defer == deletes) && (nullptr == obj->deferringUse))
        {
            obj->deferringUse = this;
            this->ownsDeletes = true;
        }
    }
}

nRoot::InUse::~InUse()
{
    // the reference is empty when something other than a script deleted it
    // (and with it everything a delete waited for)
    if (this->ref.isvalid())
    {
        nRoot* obj = this->ref.get();
        n_assert2(obj->useCount > 0, "every use ends once");
        obj->useCount--;
        if (this->ownsDeletes)
        {
            // deferringUse is cleared before the queued releases, so nothing released there can
            // queue onto this ending use.
            obj->deferringUse = nullptr;
            this->ReleaseDeferred();
        }
    }
}

void nRoot::InUse::ReleaseAtEnd(nRoot* obj)
{
    n_assert2(this->ownsDeletes, "the outermost deferring use keeps the deletes");
    n_assert2(obj, "an object to release");
    // Each object is queued once; the pointer comparison works even if an earlier entry's target
    // is gone.
    for (int i = 0; i < this->deferred.Size(); i++)
    {
        if (this->deferred[i].get_unsafe() == obj)
        {
            return;
        }
    }
    this->deferred.Append(nRef<nRoot>(obj));
}

void nRoot::InUse::ReleaseDeferred()
{
    // Each queued object is released once, unless it is gone already or it or a descendant is
    // still in use. Skipped objects are dropped from the queue, not retried.
    for (int i = 0; i < this->deferred.Size(); i++)
    {
        // gone already when an earlier one held it
        if (!this->deferred[i].isvalid())
        {
            continue;
        }
        nRoot* obj = this->deferred[i].get();
        if (obj->FindInUse())
        {
            nKernelServer::Instance()->Print("delete: '%s' is still running a script or a load and is not deleted!\n",
                                             obj->GetFullName().Get());
            continue;
        }
        obj->Release();
    }
    this->deferred.Clear();
}

nRoot::InUse* nRoot::FindDeferringUse()
{
    // The nearest deferring use on the way from this object up through its ancestors wins.
    for (nRoot* obj = this; obj; obj = obj->GetParent())
    {
        if (obj->deferringUse)
        {
            return obj->deferringUse;
        }
    }
    return nullptr;
}

nRoot* nRoot::FindInUse()
{
    // The walk is depth first: this object, then each child's subtree in list order.
    if (this->useCount > 0)
    {
        return this;
    }
    for (nRoot* child = this->GetHead(); child; child = child->GetSucc())
    {
        nRoot* found = child->FindInUse();
        if (found)
        {
            return found;
        }
    }
    return nullptr;
}

void nRoot::SetName(const char* str)
{
    n_assert(str);
    // Index keys view the child's own name storage, so the child leaves the index under its old
    // name and returns under the new one.
    nRoot* indexed = (this->parent && this->parent->childIndex && this->childNode.IsLinked()) ? this->parent : nullptr;
    if (indexed)
    {
        indexed->UnindexChild(this);
    }
    this->name = str;
    if (indexed)
    {
        indexed->IndexChild(this);
    }
}

nRoot* nRoot::GetHead() const
{
    nNode* node = this->childList.GetHead();
    return node ? static_cast<nRoot*>(node->GetPtr()) : nullptr;
}

nRoot* nRoot::GetTail() const
{
    nNode* node = this->childList.GetTail();
    return node ? static_cast<nRoot*>(node->GetPtr()) : nullptr;
}

nRoot* nRoot::GetSucc() const
{
    // An unlinked object has no siblings.
    if (!this->childNode.IsLinked())
    {
        return nullptr;
    }
    nNode* node = this->childNode.GetSucc();
    return node ? static_cast<nRoot*>(node->GetPtr()) : nullptr;
}

nRoot* nRoot::GetPred() const
{
    if (!this->childNode.IsLinked())
    {
        return nullptr;
    }
    nNode* node = this->childNode.GetPred();
    return node ? static_cast<nRoot*>(node->GetPtr()) : nullptr;
}

void nRoot::AddTail(nRoot* child)
{
    n_assert(child);
    child->parent = this;
    this->childList.AddTail(&child->childNode);
    this->ChildAdded(child);
}

void nRoot::AddHead(nRoot* child)
{
    n_assert(child);
    child->parent = this;
    this->childList.AddHead(&child->childNode);
    this->ChildAdded(child);
}

void nRoot::Remove()
{
    // Only a linked object changes its parent's count and index; parent is cleared either way.
    if (this->childNode.IsLinked())
    {
        if (this->parent)
        {
            this->parent->numChildren--;
            if (this->parent->childIndex)
            {
                this->parent->UnindexChild(this);
            }
        }
        this->childNode.Remove();
    }
    this->parent = nullptr;
}

void nRoot::ChildAdded(nRoot* child)
{
    // When the count reaches IndexThreshold, an index of every child is built with room for twice
    // that many. After that, each added child is indexed. Removing children never drops the index.
    this->numChildren++;
    if (this->childIndex)
    {
        this->IndexChild(child);
    }
    else if (this->numChildren >= IndexThreshold)
    {
        this->childIndex = new ChildIndex;
        this->childIndex->reserve(size_t(2 * this->numChildren));
        for (nRoot* c = this->GetHead(); c; c = c->GetSucc())
        {
            this->IndexChild(c);
        }
    }
}

void nRoot::IndexChild(nRoot* child)
{
    // A first child of a name gets slot {child, 1}. A second one sets child to null and count to
    // 2, so Find scans the list for shared names.
    auto result = this->childIndex->emplace(child->NameView(), ChildSlot{child, 1});
    if (!result.second)
    {
        // a shared name: the list decides which child comes first
        result.first->second.child = nullptr;
        result.first->second.count++;
    }
}

void nRoot::UnindexChild(nRoot* child)
{
    auto it = this->childIndex->find(child->NameView());
    n_assert2(it != this->childIndex->end(), "every linked child is indexed");
    ChildSlot slot = it->second;
    // When the last child of a name leaves, the key goes.
    if (--slot.count == 0)
    {
        this->childIndex->erase(it);
        return;
    }
    // If the key views another child's name, only the count drops. A slot whose count falls back
    // to 1 keeps child null, so Find still scans.
    if (it->first.data() != child->name.Get())
    {
        it->second = slot;
        return;
    }
    // the key viewed the leaving child's name: another child of the name
    // lends it its own
    this->childIndex->erase(it);
    // The key would dangle once the leaving child's name changes or is freed, so it is rekeyed on
    // another child of that name. Callers run this while the child is still linked, hence the c !=
    // child test.
    for (nRoot* c = this->GetHead(); c; c = c->GetSucc())
    {
        if ((c != child) && (c->NameView() == child->NameView()))
        {
            this->childIndex->emplace(c->NameView(), slot);
            return;
        }
    }
    n_assert2(false, "the other children of a shared name are linked");
}

nRoot* nRoot::Find(const char* str)
{
    n_assert(str);
    return this->Find(str, strlen(str));
}

nRoot* nRoot::Find(const char* str, size_t length)
{
    n_assert(str);
    // "." gives this object and ".." its parent, which is null at the root.
    if (length > 0 && str[0] == '.')
    {
        if (length == 1)
        {
            return this;
        }
        if (length == 2 && str[1] == '.')
        {
            return this->parent;
        }
    }
    const std::string_view wanted(str, length);
    // With an index, an absent name is null without a scan and a unique name is found directly. A
    // shared name falls through to the scan, which returns the first child in list order.
    if (this->childIndex)
    {
        auto it = this->childIndex->find(wanted);
        if (it == this->childIndex->end())
        {
            return nullptr;
        }
        if (it->second.child)
        {
            return it->second.child;
        }
    }
    for (nRoot* child = this->GetHead(); child; child = child->GetSucc())
    {
        if (child->NameView() == wanted)
        {
            return child;
        }
    }
    return nullptr;
}

namespace
{
int CompareNamesDescending(const void* a, const void* b)
{
    const nRoot* ra = *static_cast<nRoot* const*>(a);
    const nRoot* rb = *static_cast<nRoot* const*>(b);
    // Arguments are swapped for a descending order.
    return strcmp(rb->GetName(), ra->GetName());
}
}

void nRoot::Sort()
{
    nArray<nRoot*> children;
    for (nRoot* child = this->GetHead(); child; child = child->GetSucc())
    {
        children.Append(child);
    }
    const int num = children.Size();
    if (num < 2)
    {
        return;
    }
    // Names b, a, c sort to c, b, a. Adding c, then b, then a at the head gives a, b, c. Only
    // nodes are relinked, so numChildren and the index stay valid.
    qsort(&children[0], size_t(num), sizeof(nRoot*), CompareNamesDescending);
    // relinking the descending order at the head leaves them ascending
    for (int i = 0; i < num; i++)
    {
        children[i]->childNode.Remove();
        this->childList.AddHead(&children[i]->childNode);
    }
}

int nRoot::GetTreeSize() const
{
    // The size is the instance size of this object plus, recursively, that of every descendant.
    int size = this->GetInstanceSize();
    for (nRoot* child = this->GetHead(); child; child = child->GetSucc())
    {
        size += child->GetTreeSize();
    }
    return size;
}

nString nRoot::GetFullName() const
{
    // the 128 nearest ancestors at most
    const int maxDepth = 128;
    const nRoot* chain[maxDepth];
    int depth = 0;
    // Deeper trees lose their top levels beyond 128.
    for (const nRoot* cur = this; cur && depth < maxDepth; cur = cur->parent)
    {
        chain[depth++] = cur;
    }
    nString path;
    for (int i = depth - 1; i >= 0; i--)
    {
        const char* n = chain[i]->GetName();
        path.Append(n);
        // A separator follows every name except the last and names starting with '/'. With a root
        // named "/", the chain b, a, / gives "/a/b".
        if (i > 0 && n[0] != '/')
        {
            path.Append("/");
        }
    }
    return path;
}

nString nRoot::GetRelPath(const nRoot* other) const
{
    n_assert(other);
    if (other == this)
    {
        return nString(".");
    }
    if (other == this->parent)
    {
        return nString("..");
    }
    if (other->parent == this)
    {
        return nString(other->GetName());
    }

    // chains from the top ancestor down to each object
    nArray<const nRoot*> thisChain;
    nArray<const nRoot*> otherChain;
    for (const nRoot* cur = this; cur; cur = cur->parent)
    {
        thisChain.Insert(0, cur);
    }
    for (const nRoot* cur = other; cur; cur = cur->parent)
    {
        otherChain.Insert(0, cur);
    }
    int common = 0;
    // For this=/a/b/c and other=/a/d, the chains share 2 entries. That gives two "../" and then
    // "d/", stripped to "../../d".
    while (common < thisChain.Size() && common < otherChain.Size() && thisChain[common] == otherChain[common])
    {
        common++;
    }
    nString path;
    for (int i = common; i < thisChain.Size(); i++)
    {
        path.Append("../");
    }
    for (int i = common; i < otherChain.Size(); i++)
    {
        path.Append(otherChain[i]->GetName());
        path.Append("/");
    }
    path.StripTrailingSlash();
    return path;
}

bool nRoot::Save()
{
    return this->SaveAs(this->GetName());
}

bool nRoot::SaveAs(const char* fileName)
{
    n_assert(fileName);
    nPersistServer* ps = nKernelServer::Instance()->GetPersistServer();
    n_assert(ps);
    // Failing to start the save is fatal.
    if (!ps->BeginObject(this, fileName, true))
    {
        n_fatal_error("nRoot::SaveAs(): BeginObject() failed!");
    }
    bool retval = true;
    // N_FLAG_SAVEUPSIDEDOWN writes the children before the object's own commands.
    const bool childrenFirst = (this->saveFlags & N_FLAG_SAVEUPSIDEDOWN) != 0;
    if (!childrenFirst)
    {
        retval = this->SaveCmds(ps);
    }
    for (nRoot* child = this->GetHead(); child; child = child->GetSucc())
    {
        // In save mode these become nested blocks of the open file. The children's results are
        // ignored.
        child->SaveAs(child->GetName());
    }
    if (childrenFirst)
    {
        retval = this->SaveCmds(ps);
    }
    // a file that could not be written completely is not saved
    if (!ps->EndObject(true))
    {
        retval = false;
    }
    return retval;
}

nObject* nRoot::Clone(const char* cloneName)
{
    nKernelServer* ks = nKernelServer::Instance();
    nPersistServer* ps = ks->GetPersistServer();
    n_assert(ps);
    n_assert(cloneName);
    // a copy inside the original would be copied again, without end
    for (nRoot* up = LandingPlace(ks, cloneName); up; up = up->GetParent())
    {
        if (up == this)
        {
            ks->Print("clone: '%s' lies inside '%s'; not cloned!\n", cloneName, this->GetFullName().Get());
            return nullptr;
        }
    }
    const nPersistServer::nSaveMode oldMode = ps->GetSaveMode();
    ps->SetSaveMode(nPersistServer::SAVEMODE_CLONE);
    // Commands from SaveCmds now reach the copy through PutCmd instead of a file.
    if (!ps->BeginObject(this, cloneName, true))
    {
        // the kernel has said why (a script's bad name)
        ps->SetSaveMode(oldMode);
        ks->Print("clone: could not create '%s'; '%s' not cloned!\n", cloneName, this->GetFullName().Get());
        return nullptr;
    }
    const bool childrenFirst = (this->saveFlags & N_FLAG_SAVEUPSIDEDOWN) != 0;
    if (!childrenFirst)
    {
        this->SaveCmds(ps);
    }
    for (nRoot* child = this->GetHead(); child; child = child->GetSucc())
    {
        // Each child is cloned under its own name into the cwd, which BeginClone set to the new
        // copy.
        child->Clone(child->GetName());
    }
    if (childrenFirst)
    {
        this->SaveCmds(ps);
    }
    // EndObject's result is ignored; the save mode is restored after the copy is taken.
    ps->EndObject(true);
    nObject* clone = ps->GetClone();
    ps->SetSaveMode(oldMode);
    return clone;
}

//------------------------------------------------------------------------------
//  nOpkTocEntry
//------------------------------------------------------------------------------
#include "file/nopktocentry.h"
#include "file/nopktoc.h"

namespace
{
// Bucket count of each folder's child hash list.
const int ChildHashSize = 32;
}

// The name goes to the hash node, where FindChildEntry looks it up.
nOpkTocEntry::nOpkTocEntry(nOpkToc* toc, nOpkFileWrapper* wrapper, nOpkTocEntry* parent, const char* name,
                           Type type) :
    nHashNode(name),
    type(type),
    parent(parent),
    children(0),
    fileOffset(0),
    fileLength(0),
    toc(toc),
    fileWrapper(wrapper)
{
}

nOpkTocEntry::~nOpkTocEntry()
{
    if (this->children)
    {
        // depth is bounded by the table's folder stack, so recursion is too
        this->children->DeleteAllNodesAs<nOpkTocEntry>();
        delete this->children;
    }
}

void nOpkTocEntry::AddChild(nOpkTocEntry* child)
{
    n_assert2(DIR == this->type, "only folders have children");
    if (0 == this->children)
    {
        // The list is created on the first child, so files and empty folders never allocate one.
        this->children = new nHashList(ChildHashSize);
    }
    this->children->AddTail(child);
}

// Compares the name exactly; FindEntry folds case before calling, matching the lower-cased names
// Read stores.
nOpkTocEntry* nOpkTocEntry::FindChildEntry(const char* name) const
{
    if (0 == this->children)
    {
        return 0;
    }
    return static_cast<nOpkTocEntry*>(this->children->Find(name));
}

nOpkTocEntry* nOpkTocEntry::GetHeadChild() const
{
    return this->children ? static_cast<nOpkTocEntry*>(this->children->GetHead()) : 0;
}

nOpkTocEntry* nOpkTocEntry::GetNextSibling() const
{
    return static_cast<nOpkTocEntry*>(this->GetSucc());
}

bool nOpkTocEntry::HasChildren() const
{
    return this->children && !this->children->IsEmpty();
}

const nString& nOpkTocEntry::GetRootPath() const
{
    return this->toc->GetRootPath();
}

// Collects the chain from this entry up to the root, then appends it from the root down. With
// rootPath "/a", a file "x.dds" in "tex" under the root "data" gives "/a/data/tex/x.dds".
nString nOpkTocEntry::GetFullName() const
{
    // walk up to the root; the table refuses deeper trees than the stack
    const nOpkTocEntry* chain[nOpkToc::MaxDepth + 1];
    int depth = 0;
    for (const nOpkTocEntry* e = this; e && depth <= nOpkToc::MaxDepth; e = e->parent)
    {
        chain[depth++] = e;
    }
    nString name = this->GetRootPath();
    while (depth > 0)
    {
        name.Append("/");
        name.Append(chain[--depth]->GetName());
    }
    return name;
}

#ifndef N_HASHLIST_H
#define N_HASHLIST_H
//------------------------------------------------------------------------------
//  nHashList: a list of nHashNode that is also a hash table of their names,
//  so it keeps insertion order and finds a node by name in one hash and a
//  short bucket walk. Like every list it never owns its nodes.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/nhashnode.h"
#include "util/nlist.h"
#include "util/nstrhashtable.h"

class nHashList : public nList
{
public:
    explicit nHashList(int hashsize = 16);

    nHashNode* GetHead() const;
    nHashNode* GetTail() const;
    void AddHead(nHashNode* n);
    void AddTail(nHashNode* n);
    /// unlink the first node from list and table; null when empty
    nHashNode* RemHead();
    /// unlink the last node from list and table; null when empty
    nHashNode* RemTail();
    /// the node with that name, or null
    nHashNode* Find(const char* name) const;
    /// unlink and delete every node; only for lists of plain nHashNode
    void DeleteAllNodes();
    /// unlink and delete every node as a NODE_TYPE (a class derived from nHashNode)
    template <class NODE_TYPE> void DeleteAllNodesAs();

private:
    nStrHashTable h_table;
};

//------------------------------------------------------------------------------
inline nHashList::nHashList(int hashsize) :
    h_table(hashsize)
{
}

//------------------------------------------------------------------------------
inline nHashNode*
nHashList::GetHead() const
{
    return static_cast<nHashNode*>(nList::GetHead());
}

//------------------------------------------------------------------------------
inline nHashNode*
nHashList::GetTail() const
{
    return static_cast<nHashNode*>(nList::GetTail());
}

//------------------------------------------------------------------------------
inline void
nHashList::AddHead(nHashNode* n)
{
    n_assert(n);
    n->SetHashTable(&this->h_table);
    this->h_table.Add(&n->str_node);
    nList::AddHead(n);
}

//------------------------------------------------------------------------------
inline void
nHashList::AddTail(nHashNode* n)
{
    n_assert(n);
    n->SetHashTable(&this->h_table);
    this->h_table.Add(&n->str_node);
    nList::AddTail(n);
}

//------------------------------------------------------------------------------
inline nHashNode*
nHashList::RemHead()
{
    nHashNode* n = this->GetHead();
    if (n)
    {
        n->Remove();
    }
    return n;
}

//------------------------------------------------------------------------------
inline nHashNode*
nHashList::RemTail()
{
    nHashNode* n = this->GetTail();
    if (n)
    {
        n->Remove();
    }
    return n;
}

//------------------------------------------------------------------------------
inline nHashNode*
nHashList::Find(const char* name) const
{
    nStrNode* n = this->h_table.Find(name);
    return n ? static_cast<nHashNode*>(n->GetPtr()) : 0;
}

//------------------------------------------------------------------------------
inline void
nHashList::DeleteAllNodes()
{
    this->DeleteAllNodesAs<nHashNode>();
}

//------------------------------------------------------------------------------
template <class NODE_TYPE>
inline void
nHashList::DeleteAllNodesAs()
{
    // the node leaves the hash table too, and is deleted as what it is
    nHashNode* n;
    while ((n = this->RemHead()) != 0)
    {
        delete static_cast<NODE_TYPE*>(n);
    }
}

#endif

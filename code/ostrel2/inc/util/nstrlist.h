/*
 * Gives nList typed access to named nodes and a linear search by name; nStrHashTable keeps one of
 * these lists per bucket. The head, tail and removal accessors only cast what the base list
 * answers, so every node linked into an nStrList must really be an nStrNode.
 */
#ifndef N_STRLIST_H
#define N_STRLIST_H
//------------------------------------------------------------------------------
//  nStrList: a list of nStrNode searched by name.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/nlist.h"
#include "util/nstrnode.h"

#include <cstring>

class nStrList : public nList
{
public:
    nStrNode* GetHead() const;
    nStrNode* GetTail() const;
    nStrNode* RemHead();
    nStrNode* RemTail();
    /// the first node from the head whose name equals str (case-sensitive), or null
    nStrNode* Find(const char* str) const;
    /// unlink and delete every node (as nStrNode, so the names are freed)
    void DeleteAllNodes();
};

//------------------------------------------------------------------------------
inline nStrNode*
nStrList::GetHead() const
{
    return static_cast<nStrNode*>(nList::GetHead());
}

//------------------------------------------------------------------------------
inline nStrNode*
nStrList::GetTail() const
{
    return static_cast<nStrNode*>(nList::GetTail());
}

//------------------------------------------------------------------------------
inline nStrNode*
nStrList::RemHead()
{
    return static_cast<nStrNode*>(nList::RemHead());
}

//------------------------------------------------------------------------------
inline nStrNode*
nStrList::RemTail()
{
    return static_cast<nStrNode*>(nList::RemTail());
}

//------------------------------------------------------------------------------
inline nStrNode*
nStrList::Find(const char* str) const
{
    // The search runs from the head, so with duplicate names the node nearest the head wins;
    // nStrHashTable::Add links new nodes at the head, so there the newest such node is found.
    for (nStrNode* n = this->GetHead(); n; n = n->GetSucc())
    {
        const char* nodeName = n->GetName();
        // An unnamed node is fatal here, because GetName() gives null for an empty name and strcmp
        // needs text; str itself must not be null either.
        n_assert(nodeName);
        if (0 == strcmp(str, nodeName))
        {
            return n;
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
inline void
nStrList::DeleteAllNodes()
{
    this->DeleteAllNodesAs<nStrNode>();
}

#endif

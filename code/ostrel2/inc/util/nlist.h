#ifndef N_LIST_H
#define N_LIST_H
//------------------------------------------------------------------------------
//  nList: header of an intrusive doubly linked list of nNode.
//
//  The three members form two overlapping pseudo-nodes:
//    head pseudo-node  succ = head, pred = tail (always null)
//    tail pseudo-node  succ = tail (null), pred = tailpred
//  so a real node always has both neighbours and linking needs no end tests.
//  Empty: head points at the tail pseudo-node, tailpred at the head one.
//  The list never owns its nodes.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/nnode.h"

class nList
{
public:
    nList();
    /// the list must be empty
    ~nList();

    bool IsEmpty() const;
    /// first node, null when empty
    nNode* GetHead() const;
    /// last node, null when empty
    nNode* GetTail() const;
    void AddHead(nNode* n);
    void AddTail(nNode* n);
    /// unlink and answer the first node; null when empty
    nNode* RemHead();
    /// unlink and answer the last node; null when empty
    nNode* RemTail();
    /// unlink and delete every node; only for lists of plain nNode
    void DeleteAllNodes();
    /// unlink and delete every node as a NODE_TYPE (a class derived from nNode)
    template <class NODE_TYPE> void DeleteAllNodesAs();

private:
    nList(const nList&) = delete;
    nList& operator=(const nList&) = delete;

    nNode* HeadPseudoNode();
    nNode* TailPseudoNode();

    nNode* head;
    nNode* tail;
    nNode* tailpred;
};

//------------------------------------------------------------------------------
inline nNode*
nList::HeadPseudoNode()
{
    return reinterpret_cast<nNode*>(&this->head);
}

//------------------------------------------------------------------------------
inline nNode*
nList::TailPseudoNode()
{
    return reinterpret_cast<nNode*>(&this->tail);
}

//------------------------------------------------------------------------------
inline nList::nList() :
    head(0),
    tail(0),
    tailpred(0)
{
    this->head = this->TailPseudoNode();
    this->tailpred = this->HeadPseudoNode();
}

//------------------------------------------------------------------------------
inline nList::~nList()
{
    n_assert(0 == this->head->succ);
}

//------------------------------------------------------------------------------
inline bool
nList::IsEmpty() const
{
    return 0 == this->head->succ;
}

//------------------------------------------------------------------------------
inline nNode*
nList::GetHead() const
{
    return this->head->succ ? this->head : 0;
}

//------------------------------------------------------------------------------
inline nNode*
nList::GetTail() const
{
    return this->tailpred->pred ? this->tailpred : 0;
}

//------------------------------------------------------------------------------
inline void
nList::AddHead(nNode* n)
{
    n->InsertAfter(this->HeadPseudoNode());
}

//------------------------------------------------------------------------------
inline void
nList::AddTail(nNode* n)
{
    n->InsertBefore(this->TailPseudoNode());
}

//------------------------------------------------------------------------------
inline nNode*
nList::RemHead()
{
    nNode* n = this->head;
    if (n->succ)
    {
        n->Remove();
        return n;
    }
    return 0;
}

//------------------------------------------------------------------------------
inline nNode*
nList::RemTail()
{
    nNode* n = this->tailpred;
    if (n->pred)
    {
        n->Remove();
        return n;
    }
    return 0;
}

//------------------------------------------------------------------------------
inline void
nList::DeleteAllNodes()
{
    nNode* n;
    while ((n = this->RemHead()) != 0)
    {
        delete n;
    }
}

//------------------------------------------------------------------------------
template <class NODE_TYPE>
inline void
nList::DeleteAllNodesAs()
{
    // nNode has no virtual destructor: the node must be deleted as what it is
    nNode* n;
    while ((n = this->RemHead()) != 0)
    {
        delete static_cast<NODE_TYPE*>(n);
    }
}

#endif

#ifndef N_NODE_H
#define N_NODE_H
//------------------------------------------------------------------------------
//  nNode: a node of an intrusive doubly linked list (nList).
//
//  A linked node always has a successor and a predecessor: the list header
//  doubles as the two end nodes, so linking and unlinking never test for the
//  ends. The end of a walk is the node whose successor is null (the list's
//  tail pseudo-node); GetSucc()/GetPred() hide the pseudo-nodes.
//
//  The list header is read through this type (see nList), so the type may
//  alias other pointer storage: the compiler must not assume otherwise.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

class __attribute__((may_alias)) nNode
{
public:
    /// unlinked, carrying the user pointer
    explicit nNode(void* ptr = 0);
    /// the node must be unlinked
    ~nNode();

    /// the next node, null at the end of the list
    nNode* GetSucc() const;
    /// the previous node, null at the start of the list
    nNode* GetPred() const;
    /// link this unlinked node in front of the linked node succ
    void InsertBefore(nNode* succ);
    /// link this unlinked node behind the linked node pred
    void InsertAfter(nNode* pred);
    /// unlink the node, joining its neighbours
    void Remove();
    void SetPtr(void* p);
    void* GetPtr() const;
    bool IsLinked() const;

private:
    friend class nList;

    nNode(const nNode&) = delete;
    nNode& operator=(const nNode&) = delete;

    nNode* succ;
    nNode* pred;
    void* ptr;
};

//------------------------------------------------------------------------------
inline nNode::nNode(void* _ptr) :
    succ(0),
    pred(0),
    ptr(_ptr)
{
}

//------------------------------------------------------------------------------
inline nNode::~nNode()
{
    n_assert(!this->succ);
}

//------------------------------------------------------------------------------
inline nNode*
nNode::GetSucc() const
{
    n_assert(this->succ);
    return this->succ->succ ? this->succ : 0;
}

//------------------------------------------------------------------------------
inline nNode*
nNode::GetPred() const
{
    n_assert(this->pred);
    return this->pred->pred ? this->pred : 0;
}

//------------------------------------------------------------------------------
inline void
nNode::InsertBefore(nNode* succ)
{
    n_assert(succ->pred);
    n_assert(!this->succ);
    nNode* pred = succ->pred;
    this->pred = pred;
    this->succ = succ;
    pred->succ = this;
    succ->pred = this;
}

//------------------------------------------------------------------------------
inline void
nNode::InsertAfter(nNode* pred)
{
    n_assert(pred->succ);
    n_assert(!this->succ);
    nNode* succ = pred->succ;
    this->pred = pred;
    this->succ = succ;
    pred->succ = this;
    succ->pred = this;
}

//------------------------------------------------------------------------------
inline void
nNode::Remove()
{
    n_assert(this->succ);
    this->succ->pred = this->pred;
    this->pred->succ = this->succ;
    this->succ = 0;
    this->pred = 0;
}

//------------------------------------------------------------------------------
inline void
nNode::SetPtr(void* p)
{
    this->ptr = p;
}

//------------------------------------------------------------------------------
inline void*
nNode::GetPtr() const
{
    return this->ptr;
}

//------------------------------------------------------------------------------
inline bool
nNode::IsLinked() const
{
    return 0 != this->succ;
}

#endif

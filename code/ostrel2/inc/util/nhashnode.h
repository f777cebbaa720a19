#ifndef N_HASHNODE_H
#define N_HASHNODE_H
//------------------------------------------------------------------------------
//  nHashNode: a node of an nHashList. It is linked twice: by its own list
//  node into the list (for ordered traversal) and by its embedded name node
//  into the list's hash table (for lookup by name). The name node's user
//  pointer leads back to the nHashNode.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/nnode.h"
#include "util/nstrhashtable.h"
#include "util/nstrnode.h"

class nHashNode : public nNode
{
public:
    nHashNode();
    explicit nHashNode(const char* name);

    nHashNode* GetSucc() const;
    nHashNode* GetPred() const;
    /// unlink from both the list and the hash table
    void Remove();
    /// the name, null when empty
    const char* GetName() const;
    /// rename; a listed node moves to the bucket of its new name
    void SetName(const char* name);
    /// the table the name node is to be registered in (set by nHashList)
    void SetHashTable(nStrHashTable* t);

private:
    friend class nHashList;

    nStrNode str_node;
    nStrHashTable* h_table;
};

//------------------------------------------------------------------------------
inline nHashNode::nHashNode() :
    nNode(0),
    str_node(0, this),
    h_table(0)
{
}

//------------------------------------------------------------------------------
inline nHashNode::nHashNode(const char* name) :
    nNode(0),
    str_node(name, this),
    h_table(0)
{
}

//------------------------------------------------------------------------------
inline nHashNode*
nHashNode::GetSucc() const
{
    return static_cast<nHashNode*>(nNode::GetSucc());
}

//------------------------------------------------------------------------------
inline nHashNode*
nHashNode::GetPred() const
{
    return static_cast<nHashNode*>(nNode::GetPred());
}

//------------------------------------------------------------------------------
inline void
nHashNode::Remove()
{
    this->str_node.Remove();
    nNode::Remove();
    this->h_table = 0;
}

//------------------------------------------------------------------------------
inline const char*
nHashNode::GetName() const
{
    return this->str_node.GetName();
}

//------------------------------------------------------------------------------
inline void
nHashNode::SetName(const char* name)
{
    if (this->IsLinked())
    {
        n_assert(this->h_table);
        this->str_node.Remove();
        this->str_node.SetName(name);
        this->h_table->Add(&this->str_node);
    }
    else
    {
        this->str_node.SetName(name);
    }
}

//------------------------------------------------------------------------------
inline void
nHashNode::SetHashTable(nStrHashTable* t)
{
    this->h_table = t;
}

#endif

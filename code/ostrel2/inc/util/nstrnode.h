/*
 * Pairs a list node with an owned nString name, so nStrList and nStrHashTable can match nodes by
 * their text.
 */
#ifndef N_STRNODE_H
#define N_STRNODE_H
//------------------------------------------------------------------------------
//  nStrNode: a list node with a name, for lists searched by name (nStrList)
//  and the string hash table.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/nnode.h"
#include "util/nstring.h"

class nStrNode : public nNode
{
public:
    nStrNode();
    explicit nStrNode(const char* str, void* ptr = 0);

    /// the name, null when empty
    const char* GetName() const;
    void SetName(const char* str);
    nStrNode* GetSucc() const;
    nStrNode* GetPred() const;

private:
    nString name;
};

//------------------------------------------------------------------------------
inline nStrNode::nStrNode() :
    nNode(0)
{
}

//------------------------------------------------------------------------------
inline nStrNode::nStrNode(const char* str, void* ptr) :
    nNode(ptr),
    name(str)
{
}

//------------------------------------------------------------------------------
inline const char*
nStrNode::GetName() const
{
    // Null rather than "" for an empty name, which nStrList::Find and nStrHashTable::Add treat as
    // fatal, so a node must be named before it is searched or hashed.
    return this->name.IsEmpty() ? 0 : this->name.Get();
}

//------------------------------------------------------------------------------
inline void
nStrNode::SetName(const char* str)
{
    // Goes through nString assignment: null or "" makes the node unnamed, and passing the node's
    // own GetName() changes nothing. A node renamed while in a hash table stays in its old bucket,
    // so Find with the new name may miss it.
    this->name = str;
}

//------------------------------------------------------------------------------
inline nStrNode*
nStrNode::GetSucc() const
{
    // The cast assumes every neighbour in the list is an nStrNode as well.
    return static_cast<nStrNode*>(nNode::GetSucc());
}

//------------------------------------------------------------------------------
inline nStrNode*
nStrNode::GetPred() const
{
    return static_cast<nStrNode*>(nNode::GetPred());
}

#endif

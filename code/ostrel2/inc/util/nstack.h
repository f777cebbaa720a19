#ifndef N_STACK_H
#define N_STACK_H
//------------------------------------------------------------------------------
//  nStack: a last-in-first-out stack of values, one list node per value;
//  the list's head is the top.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/nlist.h"
#include "util/nnode.h"

template <class TYPE>
class nStack
{
public:
    nStack();
    /// deletes the values still on the stack
    ~nStack();

    void Push(const TYPE& value);
    /// the top value; the stack must not be empty
    TYPE Top() const;
    /// remove and answer the top value; the default value when empty
    TYPE Pop();
    bool IsEmpty() const;

private:
    class nStackNode : public nNode
    {
    public:
        explicit nStackNode(const TYPE& v) : value(v) {}
        TYPE value;
    };

    nStack(const nStack&) = delete;
    nStack& operator=(const nStack&) = delete;

    nList l;
};

//------------------------------------------------------------------------------
template <class TYPE>
nStack<TYPE>::nStack()
{
}

//------------------------------------------------------------------------------
template <class TYPE>
nStack<TYPE>::~nStack()
{
    this->l.template DeleteAllNodesAs<nStackNode>();
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nStack<TYPE>::Push(const TYPE& value)
{
    this->l.AddHead(new nStackNode(value));
}

//------------------------------------------------------------------------------
template <class TYPE>
TYPE
nStack<TYPE>::Top() const
{
    nStackNode* sn = static_cast<nStackNode*>(this->l.GetHead());
    n_assert(sn);
    return sn->value;
}

//------------------------------------------------------------------------------
template <class TYPE>
TYPE
nStack<TYPE>::Pop()
{
    nStackNode* sn = static_cast<nStackNode*>(this->l.RemHead());
    if (0 == sn)
    {
        return TYPE();
    }
    TYPE value = sn->value;
    delete sn;
    return value;
}

//------------------------------------------------------------------------------
template <class TYPE>
bool
nStack<TYPE>::IsEmpty() const
{
    return this->l.IsEmpty();
}

#endif

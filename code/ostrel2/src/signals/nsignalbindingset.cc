//------------------------------------------------------------------------------
//  nSignalBindingSet
//------------------------------------------------------------------------------
#include "signals/nsignalbindingset.h"

// dispatchDepth counts walks in progress, including nested emissions from inside a bound command.
// orphaned is set by Orphan and makes the outermost EndWalk delete the set.
nSignalBindingSet::nSignalBindingSet() :
    dispatchDepth(0),
    orphaned(false)
{
}

// Must not run during a walk. The set owns its bindings and deletes every one, including those
// only marked removed.
nSignalBindingSet::~nSignalBindingSet()
{
    n_assert(0 == this->dispatchDepth);
    nNode* node;
    while ((node = this->bindings.RemHead()) != nullptr)
    {
        delete static_cast<nSignalBinding*>(node);
    }
}

// The list is kept in ascending priority. A new binding goes before the first one with equal or
// higher priority, so among equal priorities the newest runs first. For example, adding a 3 to
// 1,3,5 gives 1,3(new),3,5.
void nSignalBindingSet::AddBinding(nSignalBinding* binding)
{
    n_assert(binding);
    for (nSignalBinding* b = this->GetHead(); b; b = b->GetSucc())
    {
        if (b->GetPriority() >= binding->GetPriority())
        {
            binding->InsertBefore(b);
            return;
        }
    }
    this->bindings.AddTail(binding);
}

void nSignalBindingSet::BeginWalk()
{
    this->dispatchDepth++;
}

// Only the outermost walk cleans up. An orphaned set deletes itself and must not be touched
// afterwards; otherwise bindings marked removed or with a dead target are unlinked and deleted.
void nSignalBindingSet::EndWalk()
{
    n_assert(this->dispatchDepth > 0);
    if (--this->dispatchDepth > 0)
    {
        return;
    }
    if (this->orphaned)
    {
        delete this;
        return;
    }
    nSignalBinding* b = this->GetHead();
    while (b)
    {
        nSignalBinding* next = b->GetSucc();
        if (b->IsRemoved() || !b->IsValid())
        {
            b->Remove();
            delete b;
        }
        b = next;
    }
}

// Bindings marked removed or with a dead target are skipped, and the result of Invoke is ignored.
void nSignalBindingSet::Dispatch(nCmd* cmd)
{
    this->BeginWalk();
    // bindings stay linked during the walk, so the successor is always sound
    for (nSignalBinding* b = this->GetHead(); b; b = b->GetSucc())
    {
        if (!b->IsRemoved() && b->IsValid())
        {
            b->Invoke(cmd);
        }
    }
    this->EndWalk();
}

// During a walk, the binding is only marked, because a walker may still hold a pointer to it.
// Otherwise it is unlinked and deleted at once.
void nSignalBindingSet::Discard(nSignalBinding* binding)
{
    if (this->dispatchDepth > 0)
    {
        binding->MarkRemoved();
    }
    else
    {
        binding->Remove();
        delete binding;
    }
}

// A null cmdName matches any command. The successor is saved first because Discard may delete b.
// Bindings already marked are not counted again.
int nSignalBindingSet::RemoveBoundWithObject(const nObject* object, const char* cmdName)
{
    n_assert(object);
    int num = 0;
    nSignalBinding* b = this->GetHead();
    while (b)
    {
        nSignalBinding* next = b->GetSucc();
        // a binding whose target died matches no object: the next emission drops it
        if (!b->IsRemoved() && b->IsBoundWithObject(object) && (!cmdName || b->IsBoundWithCmdName(cmdName)))
        {
            this->Discard(b);
            num++;
        }
        b = next;
    }
    return num;
}

void nSignalBindingSet::RemoveAll()
{
    nSignalBinding* b = this->GetHead();
    while (b)
    {
        nSignalBinding* next = b->GetSucc();
        if (!b->IsRemoved())
        {
            this->Discard(b);
        }
        b = next;
    }
}

// Bindings with a dead target still count until a walk purges them.
int nSignalBindingSet::GetNumBindings() const
{
    int num = 0;
    for (nSignalBinding* b = this->GetHead(); b; b = b->GetSucc())
    {
        if (!b->IsRemoved())
        {
            num++;
        }
    }
    return num;
}

// Only during a walk. The bindings are discarded, and the outermost EndWalk then deletes the set.
void nSignalBindingSet::Orphan()
{
    n_assert(this->dispatchDepth > 0);
    this->RemoveAll();
    this->orphaned = true;
}

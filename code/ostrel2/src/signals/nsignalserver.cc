//------------------------------------------------------------------------------
//  nSignalServer
//------------------------------------------------------------------------------
#include "signals/nsignalserver.h"
#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"

N_IMPLEMENT_CLASS(nSignalServer, "nroot")

N_IMPLEMENT_SINGLETON_AS(nSignalServer, 0 != Singleton)

nSignalServer::nSignalServer() :
    pool(nullptr),
    numPending(0)
{
    // NumPostEntries entries are allocated once and all start on freeList; PostCmd only moves
    // entries between freeList and pendingList, so at most NumPostEntries commands can wait at a
    // time.
    N_SINGLETON_CONSTRUCT(nSignalServer);
    this->pool = new PostEntry[NumPostEntries];
    for (int i = 0; i < NumPostEntries; i++)
    {
        this->freeList.AddTail(&this->pool[i]);
    }
}

nSignalServer::~nSignalServer()
{
    PostEntry* entry;
    // Each pending entry goes through FreeEntry, which releases its command; the free list is then
    // emptied so no list node still points into the pool when it is deleted.
    while ((entry = static_cast<PostEntry*>(this->pendingList.GetHead())) != nullptr)
    {
        this->FreeEntry(entry);
    }
    while (this->freeList.RemHead())
    {
    }
    delete[] this->pool;
    this->pool = nullptr;
    N_SINGLETON_DESTRUCT(nSignalServer);
}


// Unlinks the entry from whichever list holds it, hands its command back to the command's
// prototype and puts the entry back on freeList; it decrements numPending, so it fits only entries
// that PostCmd counted.
void nSignalServer::FreeEntry(PostEntry* entry)
{
    entry->Remove();
    entry->cmd->GetProto()->RelCmd(entry->cmd);
    entry->cmd = nullptr;
    entry->refObject.invalidate();
    entry->dueTime = 0.0;
    this->freeList.AddTail(entry);
    this->numPending--;
}

// Answers false without touching cmd when every pool entry is pending; on true the server holds
// cmd until FreeEntry releases it.
bool nSignalServer::PostCmd(double delay, nObject* object, nCmd* cmd)
{
    n_assert(object);
    n_assert(cmd);
    PostEntry* entry = static_cast<PostEntry*>(this->freeList.RemHead());
    if (!entry)
    {
        return false;
    }
    entry->dueTime = nTimeServer::Instance()->GetFrameTime() + delay;
    entry->refObject = object;
    entry->cmd = cmd;
    this->numPending++;

    // The new entry goes before the first one due at the same time or later, so pendingList stays
    // sorted and equal due times run newest first: A and then B, both due at 5.0, run B, A.
    for (nNode* node = this->pendingList.GetHead(); node; node = node->GetSucc())
    {
        if (static_cast<PostEntry*>(node)->dueTime >= entry->dueTime)
        {
            entry->InsertBefore(node);
            return true;
        }
    }
    this->pendingList.AddTail(entry);
    return true;
}

void nSignalServer::Trigger()
{
    // take the due entries out first: a command may post new ones
    const double now = nTimeServer::Instance()->GetFrameTime();
    nList due;
    PostEntry* entry;
    // The list is sorted, so the loop stops at the first entry not yet due: with now at 10.0 and
    // entries due at 9.0, 10.0 and 11.0, the first two move. A command posted during dispatch with
    // zero delay goes to pendingList and runs on the next Trigger.
    while (((entry = static_cast<PostEntry*>(this->pendingList.GetHead())) != nullptr) && (entry->dueTime <= now))
    {
        entry->Remove();
        due.AddTail(entry);
    }
    while ((entry = static_cast<PostEntry*>(due.GetHead())) != nullptr)
    {
        // An entry whose target is no longer valid still goes through FreeEntry, so its command is
        // released without being dispatched.
        if (entry->refObject.isvalid())
        {
            entry->refObject->Dispatch(entry->cmd);
        }
        this->FreeEntry(entry);
    }
}

#ifndef N_SIGNALSERVER_H
#define N_SIGNALSERVER_H
//------------------------------------------------------------------------------
//  nSignalServer: keeps commands posted to run on an object after a delay.
//
//  A fixed pool of 512 entries, allocated with the server, moves between a
//  free list and a pending list ordered by due time. Trigger() runs the
//  commands that are due; a posted command whose target died meanwhile is
//  dropped unrun.
//------------------------------------------------------------------------------
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"

class nCmd;

class nSignalServer : public nRoot
{
    N_DECLARE_SINGLETON(nSignalServer)
public:
    enum
    {
        NumPostEntries = 512,
    };

    nSignalServer();

    /// run the command on the object after the delay (from the time
    /// server's frame time); the server owns the command from now on;
    /// false when all entries are pending
    bool PostCmd(double delay, nObject* object, nCmd* cmd);
    /// run every command due at the current frame time; commands posted by
    /// those wait for the next call
    void Trigger();
    int GetNumPending() const { return this->numPending; }

protected:
    ~nSignalServer() override;

private:
    struct PostEntry : public nNode
    {
        PostEntry() : cmd(nullptr), dueTime(0.0) {}
        nRef<nObject> refObject;
        nCmd* cmd;
        double dueTime;
    };

    /// give the command back to its prototype, the entry to the free list
    void FreeEntry(PostEntry* entry);


    PostEntry* pool;
    nList freeList;
    nList pendingList;
    int numPending;
};

#endif

#ifndef N_LOCKEDLIST_H
#define N_LOCKEDLIST_H
//------------------------------------------------------------------------------
//  nLockedList: an nList shared between threads. Every access happens
//  between Lock() and Unlock(); a producer signals the event after adding an
//  entry, and the consumer waits on it before it locks and takes entries.
//------------------------------------------------------------------------------
#include "kernel/nevent.h"
#include "util/nlist.h"

#include <mutex>

class nLockedList : public nList
{
public:
    nLockedList();
    /// the list must be empty
    ~nLockedList();

    void Lock() { this->mutex.lock(); }
    void Unlock() { this->mutex.unlock(); }
    /// announce new entries
    void SignalEvent() { this->event.Signal(); }
    /// wait for an announcement
    void WaitEvent() { this->event.Wait(); }
    nEvent* GetEvent() { return &this->event; }

private:
    std::mutex mutex;
    nEvent event;
};

#endif

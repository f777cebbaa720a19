#ifndef N_ANIMEVENTTRACK_H
#define N_ANIMEVENTTRACK_H
//------------------------------------------------------------------------------
//  nAnimEventTrack: a named list of timed animation events of one clip.
//------------------------------------------------------------------------------
#include "anim2/nanimevent.h"
#include "util/narray.h"
#include "util/nstring.h"

class nAnimEventTrack
{
public:
    nAnimEventTrack() : events(0, 16) {}

    void SetName(const nString& n) { this->name = n; }
    const nString& GetName() const { return this->name; }
    /// replaces the events by exactly n default events
    void SetNumEvents(int n)
    {
        this->events.Reallocate(n, 16);
        for (int i = 0; i < n; i++)
        {
            this->events.Append(nAnimEvent());
        }
    }
    int GetNumEvents() const { return this->events.Size(); }
    void SetEvent(int i, const nAnimEvent& e) { this->events[i] = e; }
    const nAnimEvent& GetEvent(int i) const { return this->events[i]; }
    nAnimEvent& EventAt(int i) { return this->events[i]; }
    void AppendEvent(const nAnimEvent& e) { this->events.Append(e); }
    /// drops the events but keeps their memory for the next ones
    void ClearEvents() { this->events.Clear(); }

private:
    nString name;
    nArray<nAnimEvent> events;
};

#endif

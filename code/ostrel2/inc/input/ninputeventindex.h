#ifndef N_INPUTEVENTINDEX_H
#define N_INPUTEVENTINDEX_H
//------------------------------------------------------------------------------
//  nInputEventIndex: the input server's linked events by device, kept
//  beside its event list so that a reader of one device passes over none of
//  the other devices' events.
//
//  A device's entry holds its events and every focus change (whatever the
//  focus event's device), in link order, which is the list's order. An
//  event is filed under the device id and type it has when it is linked.
//  Entries and their room stay from frame to frame, so a frame no bigger
//  than the ones before allocates nothing.
//------------------------------------------------------------------------------
#include "input/ninputevent.h"

#include <memory>
#include <vector>

class nInputEventIndex
{
public:
    typedef std::vector<nInputEvent*> Events;

    /// files an event just appended to the list
    void Add(nInputEvent* e);
    /// takes out a filed event that leaves the list
    void Remove(nInputEvent* e);
    /// forgets every event, keeping the entries' room
    void Clear();
    /// the device's events and the focus changes, in list order (for a
    /// device that never linked one, the focus changes alone); the array
    /// lives as long as the index
    const Events& Get(int deviceId) const;

private:
    struct Device
    {
        int deviceId = 0;
        Events events;
    };

    static bool IsFocusChange(const nInputEvent* e);
    Device* Find(int deviceId) const;
    static void Erase(Events& events, const nInputEvent* e);

    /// held by pointer: a reader's array stays where it is when a device
    /// comes along
    std::vector<std::unique_ptr<Device>> devices;
    Events focusChanges;
    /// devices link in runs: the next event most likely goes here too
    Device* last = nullptr;
};

#endif

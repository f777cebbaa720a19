//------------------------------------------------------------------------------
//  ninputeventindex.cc
//------------------------------------------------------------------------------
#include "input/ninputeventindex.h"
#include "kernel/ntypes.h"

#include <algorithm>

bool nInputEventIndex::IsFocusChange(const nInputEvent* e)
{
    // Focus events are not filed under their own device id; Add puts them in every device's list
    // instead.
    return nInputEvent::FocusGained == e->GetType() || nInputEvent::FocusLost == e->GetType();
}

nInputEventIndex::Device* nInputEventIndex::Find(int deviceId) const
{
    // A linear scan over devices in order of first appearance. Devices are never removed, not even
    // by Clear, so an id stays found once it has been seen.
    for (const std::unique_ptr<Device>& device : this->devices)
    {
        if (device->deviceId == deviceId)
        {
            return device.get();
        }
    }
    return nullptr;
}

void nInputEventIndex::Add(nInputEvent* e)
{
    n_assert(e);
    if (IsFocusChange(e))
    {
        // every device's readers see the focus change
        for (const std::unique_ptr<Device>& device : this->devices)
        {
            device->events.push_back(e);
        }
        // focusChanges keeps every focus event as well. A device seen for the first time later
        // copies it, and Get falls back to it for ids never seen.
        this->focusChanges.push_back(e);
        return;
    }
    const int deviceId = e->GetDeviceId();
    // last caches the previous event's device, so a run of events from one device skips the scan.
    Device* device = this->last;
    if (nullptr == device || device->deviceId != deviceId)
    {
        device = this->Find(deviceId);
    }
    if (nullptr == device)
    {
        // the focus changes so far come before this event
        std::unique_ptr<Device> added(new Device);
        added->deviceId = deviceId;
        // The copy puts focus changes linked before this device's first event ahead of that event,
        // keeping the frame order.
        added->events = this->focusChanges;
        device = added.get();
        this->devices.push_back(std::move(added));
    }
    this->last = device;
    device->events.push_back(e);
}

void nInputEventIndex::Erase(Events& events, const nInputEvent* e)
{
    // Only the first occurrence is removed. LinkEvent asserts an event is unlinked before filing
    // it, so each list holds it at most once.
    Events::iterator at = std::find(events.begin(), events.end(), e);
    n_assert2(at != events.end(), "a linked event is filed under the device and type it was linked with");
    events.erase(at);
}

void nInputEventIndex::Remove(nInputEvent* e)
{
    n_assert(e);
    if (IsFocusChange(e))
    {
        for (const std::unique_ptr<Device>& device : this->devices)
        {
            Erase(device->events, e);
        }
        Erase(this->focusChanges, e);
        return;
    }
    // A non-focus event is filed only under its own device, so only that list is searched.
    Device* device = this->Find(e->GetDeviceId());
    n_assert2(device, "a linked event is filed under the device it was linked with");
    Erase(device->events, e);
}

void nInputEventIndex::Clear()
{
    for (const std::unique_ptr<Device>& device : this->devices)
    {
        // Device entries stay, with empty lists, so last still points at a live Device after a
        // flush.
        device->events.clear();
    }
    this->focusChanges.clear();
}

const nInputEventIndex::Events& nInputEventIndex::Get(int deviceId) const
{
    const Device* device = this->Find(deviceId);
    // An unknown id gets the focus-only list, so a reader of a device that has sent nothing still
    // sees focus changes.
    return device ? device->events : this->focusChanges;
}

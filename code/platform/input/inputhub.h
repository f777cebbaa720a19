#ifndef PLATFORM_INPUT_INPUTHUB_H
#define PLATFORM_INPUT_INPUTHUB_H
//------------------------------------------------------------------------------
//  What one interface and its device objects share: SDL's joystick support
//  (or only its events when joysticks cannot start), an event watch that
//  turns SDL's input events into records for the live device objects, the
//  keyboard focus as SDL reports it, and the sequence counter.
//
//  Everything of the objects is guarded by the hub's lock. SDL calls that
//  may queue events (and so enter the watch) are never made while it is
//  held.
//------------------------------------------------------------------------------
#include "platform/input/dinput.h"

#include <memory>
#include <mutex>
#include <vector>

union SDL_Event;

namespace platform
{
namespace input
{
class DeviceState;

class InputHub
{
public:
    /// starts SDL's input and watches its events; null when SDL's events
    /// do not start
    static std::shared_ptr<InputHub> Create();
    ~InputHub();
    InputHub(const InputHub&) = delete;
    InputHub& operator=(const InputHub&) = delete;

    bool HasJoysticks() const { return this->joysticksStarted; }
    std::mutex& Lock() { return this->mutex; }

    // in the lock
    void Add(DeviceState* device);
    void Remove(DeviceState* device);
    uint32_t NextSequence() { return ++this->sequence; }
    /// whether the window has the keyboard focus
    bool HasFocus(HWND window) const;
    /// whether a live object reads SDL joystick instance `id`
    bool JoystickInUse(int32_t id) const;
    /// a record for every object of the device (a joystick by its id)
    void Deliver(DeviceKind kind, int32_t joystickId, const DIDEVICEOBJECTDATA& record);

    /// reads SDL's joysticks and drops their events from SDL's queue,
    /// where nobody else takes them; not in the lock
    void UpdateJoysticks();

    /// SDL's event, as the watch sees it; not in the lock
    void OnEvent(const SDL_Event& e);

private:
    InputHub() = default;

    void OnFocus(HWND window, bool gained);
    void OnJoystickRemoved(int32_t id);

    std::mutex mutex;
    std::vector<DeviceState*> devices;
    uint32_t sequence = 0;
    bool focusKnown = false;
    HWND focusWindow = 0;
    bool joysticksStarted = false;
    bool eventsStarted = false;
};
}
}
#endif

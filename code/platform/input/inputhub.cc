/*
 * Starts SDL's joystick support, or SDL's events alone when joysticks fail to start, and installs
 * an event watch that turns each SDL key, mouse, joystick and focus event into DirectInput-style
 * records for the registered device objects. The watch enters OnEvent under the hub's mutex.
 * Callers hold that same mutex themselves for Add, Remove and the queries, so the device list, the
 * focus state and the sequence counter only change with it held. Focus events go through OnFocus,
 * which calls Lose on foreground-level objects of other windows. UpdateJoysticks polls SDL and
 * then drops the joystick events the watch has already turned into records.
 */
#include "platform/input/inputhub.h"

#include "platform/input/devicestate.h"
#include "platform/input/sdlrecords.h"

#include <SDL.h>

#include <algorithm>

namespace platform
{
namespace input
{
namespace
{
// SDL calls the watch as each event is queued, on the thread that queues it. userData is the hub
// registered in Create, and the destructor unregisters it first.
int SDLCALL Watch(void* userData, SDL_Event* e)
{
    static_cast<InputHub*>(userData)->OnEvent(*e);
    return 1;
}

DIDEVICEOBJECTDATA Record(uint32_t offset, uint32_t data, uint32_t time, uint32_t sequence)
{
    // Fields not set here stay zero.
    DIDEVICEOBJECTDATA r = {};
    r.dwOfs = offset;
    r.dwData = data;
    r.dwTimeStamp = time;
    r.dwSequence = sequence;
    return r;
}

uint32_t Pressed(bool down)
{
    // Down keys and buttons report 0x80; released ones report 0.
    return down ? 0x80u : 0u;
}
}

std::shared_ptr<InputHub> InputHub::Create()
{
    // The constructor is private, so the hub is only built here and handed out shared.
    std::shared_ptr<InputHub> hub(new InputHub());
    // the cooperative level decides whether a background window reads its
    // joysticks, not SDL
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Starting joysticks also starts SDL's events; if it fails, events alone are tried. Which of
    // the two flags is set decides what the destructor shuts down.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0)
    {
        hub->joysticksStarted = true;
    }
    else if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0)
    {
        hub->eventsStarted = true;
    }
    else
    {
        return nullptr;
    }
    // The watch keeps only a raw pointer, so it must be removed before the hub is freed, which the
    // destructor does before anything else.
    SDL_AddEventWatch(Watch, hub.get());
    return hub;
}

InputHub::~InputHub()
{
    SDL_DelEventWatch(Watch, this);
    if (this->joysticksStarted)
    {
        // Joystick events still in SDL's queue are dropped before the subsystem stops; the range
        // spans every joystick event type and stops just before the controller events.
        SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERAXISMOTION - 1);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    else if (this->eventsStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

void InputHub::Add(DeviceState* device)
{
    this->devices.push_back(device);
}

void InputHub::Remove(DeviceState* device)
{
    // Removes every copy of the pointer; an absent pointer leaves the list as it was.
    this->devices.erase(std::remove(this->devices.begin(), this->devices.end(), device), this->devices.end());
}

bool InputHub::HasFocus(HWND window) const
{
    // Once any focus event has arrived, the hub's own record decides. Before that, SDL is asked,
    // and only when its video subsystem runs and knows the window.
    if (this->focusKnown)
    {
        return window == this->focusWindow;
    }
    // Window handles are used as SDL window IDs here, the same values OnFocus stores from window
    // events.
    SDL_Window* sdlWindow = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(window) : nullptr;
    if (sdlWindow)
    {
        return SDL_GetKeyboardFocus() == sdlWindow;
    }
    // a window without a window system: nothing can take the focus from it
    return true;
}

bool InputHub::JoystickInUse(int32_t id) const
{
    for (const DeviceState* d : this->devices)
    {
        // Unplugged objects no longer count, so a removed joystick instance reads as free.
        if (d->kind == DeviceKind::Joystick && !d->unplugged && d->joystickId == id)
        {
            return true;
        }
    }
    return false;
}

void InputHub::Deliver(DeviceKind kind, int32_t joystickId, const DIDEVICEOBJECTDATA& record)
{
    for (DeviceState* d : this->devices)
    {
        // Keyboard and mouse records reach every object of that kind, and the id is ignored for
        // them; joystick records only reach objects with the matching instance id.
        if (d->kind == kind && (kind != DeviceKind::Joystick || d->joystickId == joystickId))
        {
            d->Deliver(record);
        }
    }
}

void InputHub::UpdateJoysticks()
{
    if (this->joysticksStarted)
    {
        // SDL_JoystickUpdate queues events that enter the watch and take the lock, so this must
        // run without the lock held. The flush then drops those events because the watch has
        // already turned them into records.
        SDL_JoystickUpdate();
        SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERAXISMOTION - 1);
    }
}

void InputHub::OnFocus(HWND window, bool gained)
{
    // A loss clears the focus only when it is for the window that holds it, or when nothing is
    // known yet. For example, a gain for window 2 followed by a loss for window 1 keeps window 2.
    if (gained)
    {
        this->focusWindow = window;
    }
    else if (!this->focusKnown || this->focusWindow == window)
    {
        this->focusWindow = 0;
    }
    this->focusKnown = true;
    for (DeviceState* d : this->devices)
    {
        // This also runs on gains: every foreground-level object whose window is not the focus
        // window is told to lose. When the focus was cleared to 0, that means all of them.
        if ((d->cooperativeLevel & DISCL_FOREGROUND) && d->window != this->focusWindow)
        {
            d->Lose();
        }
    }
}

void InputHub::OnJoystickRemoved(int32_t id)
{
    for (DeviceState* d : this->devices)
    {
        if (d->kind == DeviceKind::Joystick && d->joystickId == id)
        {
            d->Unplug();
        }
    }
}

void InputHub::OnEvent(const SDL_Event& e)
{
    std::lock_guard<std::mutex> lock(this->mutex);
    // SDL's millisecond timestamp becomes each record's time stamp.
    const uint32_t time = e.common.timestamp;
    switch (e.type)
    {
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            this->OnFocus(e.window.windowID, e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        break;

    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        // devices report changes, not the key repeat
        const uint32_t offset = KeyOffsetFromScancode(e.key.keysym.scancode);
        // Offset 0 means the scancode has no DIK code, so such keys produce nothing.
        if (offset != 0 && !e.key.repeat)
        {
            this->Deliver(DeviceKind::Keyboard, -1,
                          Record(offset, Pressed(e.type == SDL_KEYDOWN), time, this->NextSequence()));
        }
        break;
    }

    case SDL_MOUSEMOTION:
    {
        // One sequence number serves both axes, so the x and y records read as a single movement.
        const uint32_t sequence = this->NextSequence();
        if (e.motion.xrel != 0)
        {
            // Negative motion is stored in two's complement: xrel -3 becomes 0xFFFFFFFD, which
            // reads back as -3 when taken as signed.
            this->Deliver(DeviceKind::Mouse, -1, Record(DIMOFS_X, uint32_t(e.motion.xrel), time, sequence));
        }
        if (e.motion.yrel != 0)
        {
            this->Deliver(DeviceKind::Mouse, -1, Record(DIMOFS_Y, uint32_t(e.motion.yrel), time, sequence));
        }
        break;
    }

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const int button = MouseButtonFromSdl(e.button.button);
        if (button >= 0)
        {
            this->Deliver(DeviceKind::Mouse, -1,
                          Record(DIMOFS_BUTTON(uint32_t(button)), Pressed(e.type == SDL_MOUSEBUTTONDOWN), time,
                                 this->NextSequence()));
        }
        break;
    }

    case SDL_MOUSEWHEEL:
    {
        // A flipped wheel is negated so its direction matches an unflipped one. Each notch counts
        // 120, so 2 notches give 240.
        const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (notches != 0)
        {
            this->Deliver(DeviceKind::Mouse, -1,
                          Record(DIMOFS_Z, uint32_t(notches * 120), time, this->NextSequence()));
        }
        break;
    }

    case SDL_JOYAXISMOTION:
    {
        // Every matching object gets the raw SDL value through DeliverAxis, all under one sequence
        // number.
        const uint32_t sequence = this->NextSequence();
        for (DeviceState* d : this->devices)
        {
            if (d->kind == DeviceKind::Joystick && d->joystickId == e.jaxis.which)
            {
                d->DeliverAxis(e.jaxis.axis, e.jaxis.value, time, sequence);
            }
        }
        break;
    }

    case SDL_JOYHATMOTION:
        // Hats beyond the objects' POV slots are ignored.
        if (e.jhat.hat < DeviceState::MaxPOVs)
        {
            this->Deliver(DeviceKind::Joystick, e.jhat.which,
                          Record(DIJOFS_POV(e.jhat.hat), PovFromHat(e.jhat.value), time, this->NextSequence()));
        }
        break;

    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        this->Deliver(DeviceKind::Joystick, e.jbutton.which,
                      Record(DIJOFS_BUTTON(e.jbutton.button), Pressed(e.type == SDL_JOYBUTTONDOWN), time,
                             this->NextSequence()));
        break;

    case SDL_JOYDEVICEREMOVED:
        // Only removals are handled; an added joystick produces nothing here.
        this->OnJoystickRemoved(e.jdevice.which);
        break;

    default:
        break;
    }
}
}
}

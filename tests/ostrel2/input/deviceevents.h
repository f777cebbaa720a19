#ifndef TESTS_OSTREL2_INPUT_DEVICEEVENTS_H
#define TESTS_OSTREL2_INPUT_DEVICEEVENTS_H
//------------------------------------------------------------------------------
//  The input events one device linked this frame, as a short text:
//  "a<index>=<value>" per axis event, "d<button>" and "u<button>" per
//  button down and up, separated by spaces.
//------------------------------------------------------------------------------
#include "input/ninputserver.h"

#include <cstdio>
#include <string>

inline std::string DeviceEvents(nInputServer* input, int devId)
{
    std::string text;
    char buf[64];
    for (nInputEvent* e = input->FirstEvent(); e; e = input->NextEvent(e))
    {
        if (e->GetDeviceId() != devId)
        {
            continue;
        }
        switch (e->GetType())
        {
        case nInputEvent::AxisMove: snprintf(buf, sizeof(buf), "a%d=%.4g", e->GetAxis(), e->GetAxisValue()); break;
        case nInputEvent::ButtonDown: snprintf(buf, sizeof(buf), "d%d", e->GetButton()); break;
        case nInputEvent::ButtonUp: snprintf(buf, sizeof(buf), "u%d", e->GetButton()); break;
        default: snprintf(buf, sizeof(buf), "type%d", int(e->GetType())); break;
        }
        text += (text.empty() ? "" : " ") + std::string(buf);
    }
    return text;
}

#endif

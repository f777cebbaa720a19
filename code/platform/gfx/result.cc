/*
 * Maps each Result to a short lowercase phrase for failure reports.
 */
#include "platform/gfx/result.h"

namespace platform
{
namespace gfx
{
const char* ResultString(Result r)
{
    switch (r)
    {
    case Result::Ok: return "ok";
    case Result::NotReady: return "not ready";
    case Result::DeviceLost: return "device lost";
    case Result::DeviceNotReset: return "device not reset";
    case Result::InvalidCall: return "invalid call";
    case Result::NotAvailable: return "not available";
    case Result::OutOfMemory: return "out of memory";
    case Result::Fail: return "failure";
    }
    // Reached only for a value outside the enumeration, such as an integer cast to Result.
    return "unknown result";
}
}
}

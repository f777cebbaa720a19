#ifndef PLATFORM_GFX_RESULT_H
#define PLATFORM_GFX_RESULT_H
//------------------------------------------------------------------------------
//  Results of device calls: the answers the engine tests for.
//
//  NotReady is the "false" success of a query whose data is not there yet;
//  it counts as success, like every answer below DeviceLost.
//------------------------------------------------------------------------------

namespace platform
{
namespace gfx
{
enum class Result
{
    Ok = 0,
    NotReady,        ///< success without data yet (queries)
    DeviceLost,      ///< the device is lost and cannot be reset yet
    DeviceNotReset,  ///< the device is lost and may be reset now
    InvalidCall,     ///< bad arguments or a call in the wrong state
    NotAvailable,    ///< the format or feature is not offered
    OutOfMemory,
    Fail,            ///< any other failure
};

inline bool Succeeded(Result r)
{
    return r == Result::Ok || r == Result::NotReady;
}

inline bool Failed(Result r)
{
    return !Succeeded(r);
}

/// Short text naming a result, for failure reports ("device lost").
const char* ResultString(Result r);
}
}
#endif

//------------------------------------------------------------------------------
//  platform::video::ReferenceClock
//------------------------------------------------------------------------------
#include "platform/video/referenceclock.h"

#include <time.h>

namespace platform
{
namespace video
{
namespace
{
class SystemClock : public ReferenceClock
{
public:
    // A monotonic clock, unaffected by changes to the wall time; seconds and nanoseconds are
    // combined into one double.
    double Now() const override
    {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }
};

// Not owned; null means the system clock.
ReferenceClock* installed = nullptr;
}

void ReferenceClock::Install(ReferenceClock* clock)
{
    installed = clock;
}

ReferenceClock* ReferenceClock::Current()
{
    // Built on the first call.
    static SystemClock system;
    return installed ? installed : &system;
}
}
}

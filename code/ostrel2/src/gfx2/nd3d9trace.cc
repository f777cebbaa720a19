//------------------------------------------------------------------------------
//  n_dxtrace
//------------------------------------------------------------------------------
#include "gfx2/nd3d9trace.h"
#include "kernel/nkernelserver.h"

// Logs a graphics result as "file(line): msg (result text)", taking the text from the platform's
// string for hr.
void n_dxtrace_at(const char* file, int line, platform::gfx::Result hr, const char* msg)
{
    n_log_print("%s(%d): %s (%s)\n", file, line, msg, platform::gfx::ResultString(hr));
}

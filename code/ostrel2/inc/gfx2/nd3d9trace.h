#ifndef N_D3D9TRACE_H
#define N_D3D9TRACE_H
//------------------------------------------------------------------------------
//  n_dxtrace: reports a device call that failed but can be survived, with
//  the source position, the device's answer and a message, and goes on.
//------------------------------------------------------------------------------
#include "platform/gfx/result.h"

void n_dxtrace_at(const char* file, int line, platform::gfx::Result hr, const char* msg);

#define n_dxtrace(hr, msg) n_dxtrace_at(__FILE__, __LINE__, (hr), (msg))

#endif

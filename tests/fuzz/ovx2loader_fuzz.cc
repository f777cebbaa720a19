//------------------------------------------------------------------------------
//  Fuzz target: "ovx2" mesh files through nOvx2Loader.
//------------------------------------------------------------------------------
#include "gfx2/novx2loader.h"
#include "meshloaderfuzz.h"

// Passes the bytes to the shared mesh-loader fuzz routine, typed on nOvx2Loader, with "ovx2" as
// its tag.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return meshfuzz::Run<nOvx2Loader>(data, size, "ovx2");
}

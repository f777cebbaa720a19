//------------------------------------------------------------------------------
//  Fuzz target: "o3d2" mesh files through nO3d2Loader.
//------------------------------------------------------------------------------
#include "gfx2/no3d2loader.h"
#include "meshloaderfuzz.h"

// Each input is written to a per-process file, then read twice by the loader, first with 16-bit
// and then 32-bit indices.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The extension gives the input file's suffix.
    return meshfuzz::Run<nO3d2Loader>(data, size, "o3d2");
}

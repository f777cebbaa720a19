//------------------------------------------------------------------------------
//  nTexture2 (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"

#include <cstring>

N_IMPLEMENT_CLASS(nTexture2, "nresource")

namespace
{
const char* const FormatNames[nTexture2::NumFormats] = {
    "NOFORMAT", "X8R8G8B8", "A8R8G8B8", "R5G6B5", "A1R5G5B5", "A4R4G4B4", "P8", "G16R16", "DXT1", "DXT2",
    "DXT3", "DXT4", "DXT5", "R16F", "G16R16F", "A16B16G16R16F", "R32F", "G32R32F", "A32B32G32R32F", "A8",
};
}

nTexture2::nTexture2() :
    type(TEXTURE_NOTYPE),
    format(NOFORMAT),
    usage(0),
    width(0),
    height(0),
    depth(0),
    numMipLevels(0)
{
}

nTexture2::~nTexture2()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

nTexture2::Format nTexture2::StringToFormat(const char* str)
{
    n_assert(str);
    for (int i = 0; i < NumFormats; i++)
    {
        if (0 == strcmp(str, FormatNames[i]))
        {
            return Format(i);
        }
    }
    n_fatal_error("nTexture2::StringToFormat(): invalid string '%s'", str);
}

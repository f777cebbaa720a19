//------------------------------------------------------------------------------
//  Image files from untrusted bytes: header queries, decoding, mip chains
//  and conversion to the device format, then saving the result again.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"

#include <cstddef>
#include <cstdint>

using namespace platform::d3dx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageInfo info;
    std::string error;
    GetImageInfoFromFileInMemory(data, size, &info, &error);

    TextureLoadOptions options;
    options.maxPixels = 1 << 16;  // keeps each run small; the limit itself is under test
    Image image;
    if (!LoadImageFromFileInMemory(data, size, options, &image, &error))
    {
        return 0;
    }
    std::vector<unsigned char> out;
    SaveTextureToFileInMemory(image, ImageFileFormat::PNG, &out, &error);
    SaveTextureToFileInMemory(image, ImageFileFormat::DDS, &out, &error);
    return 0;
}

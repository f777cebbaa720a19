//------------------------------------------------------------------------------
//  DDS files from untrusted bytes: header, data, decoding of every format to
//  32-bit colour, mip filtering, and writing back what was read.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/ddsfile.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/mipchain.h"
#include "platform/gfx/d3dx/pixelconvert.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace platform::d3dx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageInfo info;
    std::string error;
    const bool headerOk = ReadDdsInfo(data, size, &info, &error);
    Image image;
    if (!ReadDds(data, size, &image, &error))
    {
        return 0;
    }
    if (!headerOk)
    {
        abort();  // the data reader accepted what the header reader refused
    }
    std::vector<unsigned char> written;
    if (WriteDds(image, &written, &error))
    {
        Image again;
        if (!ReadDds(written.data(), written.size(), &again, &error) || again.Bytes() != image.Bytes())
        {
            abort();  // what we write must read back unchanged
        }
    }
    if (image.Bytes().size() <= (size_t(1) << 20))
    {
        Image argb;
        if (ConvertImage(image, Format::A8R8G8B8, &argb, &error))
        {
            FilterMipLevels(argb, 0, &error);
        }
        FilterMipLevels(image, 0, &error);
    }
    return 0;
}

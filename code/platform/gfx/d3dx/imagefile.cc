//------------------------------------------------------------------------------
//  Image files in and out.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/imagefile.h"

#include "platform/gfx/d3dx/ddsfile.h"
#include "platform/gfx/d3dx/formatinfo.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/mipchain.h"
#include "platform/gfx/d3dx/pixelconvert.h"
#include "platform/gfx/d3dx/stbcodec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform
{
namespace d3dx
{
namespace
{
// Passed to every stb write call, whatever file format it writes.
const int kJpgQuality = 90;

bool Fail(std::string* error, const std::string& why)
{
    if (error) *error = why;
    // Always returns false, so callers can return its result directly.
    return false;
}

/// Level count after the options: see TextureLoadOptions::mipLevels.
int WantedLevels(const Image& image, const TextureLoadOptions& options)
{
    const int full = FullMipCount(image.Width(), image.Height(), image.Depth());
    int levels = options.mipLevels;
    if (levels <= 0)
    {
        // A mipLevels of 0 or less keeps the file's chain, or asks for the full chain when the
        // file has one level and generateMips is set; a 256x256 PNG then gets 9.
        levels = (image.MipLevels() == 1 && options.generateMips) ? full : image.MipLevels();
    }
    if (levels > full)
    {
        levels = full;
    }
    // Without generateMips no levels are added: a 256x256 DDS with 5 levels and mipLevels 12 is
    // capped at 9 and then at 5.
    if (levels > image.MipLevels() && !options.generateMips)
    {
        levels = image.MipLevels();
    }
    return levels;
}

/// The pixels of level 0 of the first face as 8-bit or float channels.
bool ToStbPixels(const Image& image, bool wantFloat, int components, StbPixels* px, std::string* error)
{
    const int w = image.Width();
    const int h = image.Height();
    // Only level 0 of face 0 is read, so these writers save no other face or level.
    const size_t count = size_t(w) * size_t(h);
    px->width = w;
    px->height = h;
    px->components = components;
    if (wantFloat)
    {
        std::vector<Rgba> rgba(count);
        if (!SurfaceToFloat(image.GetFormat(), image.Level(0, 0), w, h, rgba.data()))
        {
            return Fail(error, "pixel format cannot be saved");
        }
        px->floats.resize(count * size_t(components));
        for (size_t i = 0; i < count; i++)
        {
            const float c[4] = {rgba[i].r, rgba[i].g, rgba[i].b, rgba[i].a};
            for (int k = 0; k < components; k++)
            {
                // The float path keeps the first components channels of each texel, so 3 drops the
                // fourth.
                px->floats[i * size_t(components) + size_t(k)] = c[k];
            }
        }
        return true;
    }
    std::vector<uint8_t> rgba(count * 4);
    if (!SurfaceToRgba8(image.GetFormat(), image.Level(0, 0), w, h, rgba.data()))
    {
        return Fail(error, "pixel format cannot be saved");
    }
    if (components == 4)
    {
        // With four components the converted buffer is used as it is, swapped in without a copy.
        px->bytes.swap(rgba);
        return true;
    }
    px->bytes.resize(count * size_t(components));
    for (size_t i = 0; i < count; i++)
    {
        // Fewer components keep the leading bytes of each 4-byte texel.
        memcpy(&px->bytes[i * size_t(components)], &rgba[i * 4], size_t(components));
    }
    return true;
}

void AppendText(std::vector<unsigned char>* out, const std::string& text)
{
    out->insert(out->end(), text.begin(), text.end());
}

bool WritePpm(const Image& image, std::vector<unsigned char>* out, std::string* error)
{
    StbPixels px;
    if (!ToStbPixels(image, false, 3, &px, error))
    {
        return false;
    }
    out->clear();
    // Binary PPM: the magic, width and height, the maximum value 255, then packed 3-byte pixels.
    AppendText(out, "P6\n" + std::to_string(px.width) + " " + std::to_string(px.height) + "\n255\n");
    out->insert(out->end(), px.bytes.begin(), px.bytes.end());
    return true;
}

/// Portable float map: colour, little-endian (negative scale), rows bottom up.
bool WritePfm(const Image& image, std::vector<unsigned char>* out, std::string* error)
{
    StbPixels px;
    if (!ToStbPixels(image, true, 3, &px, error))
    {
        return false;
    }
    out->clear();
    // The negative scale marks the floats as little-endian.
    AppendText(out, "PF\n" + std::to_string(px.width) + " " + std::to_string(px.height) + "\n-1.0\n");
    const size_t rowBytes = size_t(px.width) * 3 * sizeof(float);
    // PFM stores the bottom row first, so rows are written in reverse.
    for (int y = px.height - 1; y >= 0; y--)
    {
        const auto* row = reinterpret_cast<const unsigned char*>(&px.floats[size_t(y) * size_t(px.width) * 3]);
        out->insert(out->end(), row, row + rowBytes);
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string* error)
{
    // Writes to a temporary named per process beside the target, then renames it over the target,
    // so the target never holds a partial file.
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        return Fail(error, "cannot create '" + path + "': " + strerror(errno));
    }
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried, and partial writes loop until every byte is sent.
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        // A write of 0 bytes also counts as failure, so the loop cannot spin forever.
        if (n <= 0)
        {
            // errno is saved before close and unlink, which may change it.
            const std::string why = strerror(errno);
            close(fd);
            unlink(temp.c_str());
            return Fail(error, "cannot write '" + path + "': " + why);
        }
        done += size_t(n);
    }
    // close is checked because it can report a write error that occurred earlier; the temporary is
    // removed when close or rename fails.
    if (close(fd) != 0 || rename(temp.c_str(), path.c_str()) != 0)
    {
        const std::string why = strerror(errno);
        unlink(temp.c_str());
        return Fail(error, "cannot write '" + path + "': " + why);
    }
    return true;
}
}

bool GetImageInfoFromFileInMemory(const void* data, size_t size, ImageInfo* info, std::string* error)
{
    // Null or zero-size input fails before any format detection.
    if (!data || size == 0)
    {
        return Fail(error, "empty image file");
    }
    // DDS is recognised by the file's content; everything else goes to the stb reader.
    if (IsDdsFile(data, size))
    {
        return ReadDdsInfo(data, size, info, error);
    }
    return ReadStbInfo(data, size, info, error);
}

bool LoadImageFromFileInMemory(const void* data, size_t size, const TextureLoadOptions& options, Image* image,
                               std::string* error)
{
    if (!data || size == 0)
    {
        return Fail(error, "empty image file");
    }
    // The target format is checked before any decoding, so an unusable request costs no work.
    if (options.format != Format::Unknown && !IsKnownFormat(options.format))
    {
        return Fail(error, "unknown target pixel format");
    }
    Image decoded;
    if (IsDdsFile(data, size))
    {
        if (!ReadDds(data, size, &decoded, error))
        {
            return false;
        }
        // ReadDds takes no pixel limit, so the limit is applied after reading. The product is
        // 64-bit because 16384 cubed overflows an int.
        if (int64_t(decoded.Width()) * decoded.Height() * decoded.Depth() > options.maxPixels)
        {
            return Fail(error, "image has more pixels than allowed");
        }
    }
    else if (!ReadStbImage(data, size, options.maxPixels, &decoded, error))
    {
        return false;
    }
    // The mip count is settled before conversion, so any new levels are built in the decoded
    // format.
    const int levels = WantedLevels(decoded, options);
    if (levels < decoded.MipLevels())
    {
        decoded.TruncateMips(levels);
    }
    else if (levels > decoded.MipLevels())
    {
        Image chain;
        if (!BuildMipChain(decoded, levels, &chain, error))
        {
            return false;
        }
        decoded = std::move(chain);
    }
    // Unknown in the options means the device's choice for the decoded format.
    const Format target = options.format != Format::Unknown ? options.format : DeviceFormat(decoded.GetFormat());
    if (target == decoded.GetFormat())
    {
        *image = std::move(decoded);
        return true;
    }
    return ConvertImage(decoded, target, image, error);
}

bool CreateTextureFromFileInMemory(const void* data, size_t size, const TextureLoadOptions& options, Image* image,
                                   std::string* error)
{
    // Only the header is read first, so a file of the wrong resource type is rejected before full
    // decoding.
    ImageInfo info;
    if (!GetImageInfoFromFileInMemory(data, size, &info, error))
    {
        return false;
    }
    if (info.resourceType != ResourceType::Texture)
    {
        return Fail(error, "the file holds a cube map or volume, not a 2D texture");
    }
    return LoadImageFromFileInMemory(data, size, options, image, error);
}

bool CreateCubeTextureFromFileInMemory(const void* data, size_t size, const TextureLoadOptions& options,
                                       Image* image, std::string* error)
{
    ImageInfo info;
    if (!GetImageInfoFromFileInMemory(data, size, &info, error))
    {
        return false;
    }
    if (info.resourceType != ResourceType::CubeTexture)
    {
        return Fail(error, "the file holds no cube map");
    }
    return LoadImageFromFileInMemory(data, size, options, image, error);
}

bool FilterTexture(Image& image, int srcLevel, std::string* error)
{
    return FilterMipLevels(image, srcLevel, error);
}

bool SaveTextureToFileInMemory(const Image& image, ImageFileFormat fileFormat, std::vector<unsigned char>* out,
                               std::string* error)
{
    if (image.IsEmpty())
    {
        return Fail(error, "no image to save");
    }
    const bool alpha = HasAlpha(image.GetFormat());
    switch (fileFormat)
    {
    case ImageFileFormat::DDS:
        // The first attempt writes the image in its own format.
        if (WriteDds(image, out, error))
        {
            return true;
        }
        {
            // formats DDS has no code for are saved as 32-bit colour
            Image converted;
            // The fallback keeps alpha when the format has any; the error from the first attempt
            // is replaced by the outcome of this one.
            return ConvertImage(image, alpha ? Format::A8R8G8B8 : Format::X8R8G8B8, &converted, error) &&
                   WriteDds(converted, out, error);
        }
    case ImageFileFormat::PPM:
        return WritePpm(image, out, error);
    case ImageFileFormat::PFM:
        return WritePfm(image, out, error);
    case ImageFileFormat::HDR:
    {
        StbPixels px;
        // HDR is written from float channels, JPG below from 8-bit ones, both as three components.
        return ToStbPixels(image, true, 3, &px, error) && WriteStbImage(px, fileFormat, kJpgQuality, out, error);
    }
    case ImageFileFormat::JPG:
    {
        StbPixels px;
        return ToStbPixels(image, false, 3, &px, error) && WriteStbImage(px, fileFormat, kJpgQuality, out, error);
    }
    case ImageFileFormat::DIB:
    case ImageFileFormat::BMP:
    case ImageFileFormat::PNG:
    case ImageFileFormat::TGA:
    {
        StbPixels px;
        // DIB uses the BMP writer and is always written without alpha; BMP, PNG and TGA keep alpha
        // when the format has it.
        const ImageFileFormat writer = fileFormat == ImageFileFormat::DIB ? ImageFileFormat::BMP : fileFormat;
        const int components = (alpha && fileFormat != ImageFileFormat::DIB) ? 4 : 3;
        return ToStbPixels(image, false, components, &px, error) &&
               WriteStbImage(px, writer, kJpgQuality, out, error);
    }
    }
    // Reached only for values outside the switch's cases.
    return Fail(error, "unknown image file format");
}

bool SaveTextureToFile(const std::string& path, ImageFileFormat fileFormat, const Image& image, std::string* error)
{
    std::vector<unsigned char> bytes;
    if (path.empty())
    {
        // The name is checked before any encoding work.
        return Fail(error, "no file name");
    }
    return SaveTextureToFileInMemory(image, fileFormat, &bytes, error) && WriteWholeFile(path, bytes, error);
}

bool SaveSurfaceToFile(const std::string& path, ImageFileFormat fileFormat, Format format, const void* pixels,
                       int width, int height, size_t pitch, std::string* error)
{
    Image image;
    // Compressed formats and any size that Create rejects end here, and Create's own message is
    // replaced by this one.
    if (!pixels || IsCompressed(format) || !image.Create(ResourceType::Texture, format, width, height, 1, 1, error))
    {
        return Fail(error, "no surface to save");
    }
    const size_t rowBytes = image.RowPitch(0);
    // Example: width 100 in A8R8G8B8 needs 400 bytes per row; a pitch of 512 passes, and each
    // row's extra 112 bytes are skipped.
    if (pitch < rowBytes)
    {
        return Fail(error, "surface pitch shorter than a row");
    }
    for (int y = 0; y < height; y++)
    {
        memcpy(image.Level(0, 0) + rowBytes * size_t(y), static_cast<const uint8_t*>(pixels) + pitch * size_t(y),
               rowBytes);
    }
    return SaveTextureToFile(path, fileFormat, image, error);
}

ImageFileFormat ImageFileFormatFromValue(int value)
{
    // Values outside BMP..PFM give JPG; values inside are cast as they are.
    if (value < int(ImageFileFormat::BMP) || value > int(ImageFileFormat::PFM))
    {
        return ImageFileFormat::JPG;
    }
    return ImageFileFormat(value);
}
}
}

//------------------------------------------------------------------------------
//  stb_image and stb_image_write, compiled here and private to this file.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/stbcodec.h"

#include "platform/gfx/d3dx/formatinfo.h"
#include "platform/gfx/d3dx/image.h"

#include <climits>
#include <cstring>
#include <memory>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_ONLY_HDR
#define STBI_ONLY_PNM
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
// the HDR writer of this stb_image_write version sits inside its stdio part,
// so that part stays; only the in-memory calls are used
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform
{
namespace d3dx
{
namespace
{
struct StbFree
{
    void operator()(void* p) const { stbi_image_free(p); }
};

bool Starts(const uint8_t* p, size_t size, const char* magic, size_t n)
{
    return size >= n && 0 == memcmp(p, magic, n);
}

/// The file kind by its first bytes; TGA has no signature and is what is
/// left when a decoder still takes the file.
ImageFileFormat Sniff(const uint8_t* p, size_t size)
{
    if (Starts(p, size, "\x89PNG", 4)) return ImageFileFormat::PNG;
    if (Starts(p, size, "\xff\xd8\xff", 3)) return ImageFileFormat::JPG;
    if (Starts(p, size, "BM", 2)) return ImageFileFormat::BMP;
    if (Starts(p, size, "#?", 2)) return ImageFileFormat::HDR;
    if (Starts(p, size, "P5", 2) || Starts(p, size, "P6", 2)) return ImageFileFormat::PPM;
    return ImageFileFormat::TGA;
}

bool FitsInt(size_t size)
{
    return size > 0 && size <= size_t(INT_MAX);
}

std::string Reason(const char* prefix)
{
    const char* why = stbi_failure_reason();
    return std::string(prefix) + (why ? why : "unknown reason");
}

/// stb_image 2.27 fills a Huffman table from a DHT segment without checking
/// that its 16 code counts add up to at most 256 symbols, and then writes
/// past the table into the decoder's state (function pointers included).
/// Every byte pair that could start a DHT segment is therefore checked the
/// way stb reads it, before stb sees the file. Only files that start like
/// a JPEG (0xFF) are checked, so no other kind is refused by chance.
bool JpegHuffmanTablesFit(const uint8_t* p, size_t size)
{
    if (size == 0 || p[0] != 0xff)
    {
        return true;
    }
    auto byteAt = [p, size](size_t i) -> int { return i < size ? p[i] : 0; };  // stb reads 0 past the end
    for (size_t pos = 0; pos + 1 < size; pos++)
    {
        if (p[pos] != 0xff || p[pos + 1] != 0xc4)
        {
            continue;
        }
        long remaining = long(byteAt(pos + 2) << 8 | byteAt(pos + 3)) - 2;
        size_t table = pos + 4;
        while (remaining > 0 && table < size)
        {
            int symbols = 0;
            for (size_t i = 1; i <= 16; i++)
            {
                symbols += byteAt(table + i);
            }
            if (symbols > 256)
            {
                return false;
            }
            table += 17 + size_t(symbols);
            remaining -= 17 + symbols;
        }
    }
    return true;
}

/// stb_image 2.27 reads the numbers of a PNM header into an int without a
/// bound, so "P6 8888888888" overflows it before any size check. The header
/// is read here the way stb reads it (a byte past the end reads as 0, a
/// number stops at the last byte), and a number stb would refuse anyway
/// (a side above 16384, a maximum above 65535) is refused before it
/// overflows. Only files that start like a PNM are checked.
bool PnmHeaderNumbersFit(const uint8_t* p, size_t size)
{
    if (!Starts(p, size, "P5", 2) && !Starts(p, size, "P6", 2))
    {
        return true;
    }
    const uint32_t largest = 65535;
    size_t pos = 2;
    auto atEnd = [&pos, size] { return pos >= size; };
    auto next = [&pos, p, size]() -> char { return pos < size ? char(p[pos++]) : char(0); };
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    char c = next();
    auto skipSpaceAndComments = [&] {
        for (;;)
        {
            while (!atEnd() && isSpace(c))
            {
                c = next();
            }
            if (atEnd() || c != '#')
            {
                return;
            }
            while (!atEnd() && c != '\n' && c != '\r')
            {
                c = next();
            }
        }
    };
    for (int number = 0; number < 3; number++)
    {
        skipSpaceAndComments();
        uint32_t value = 0;
        while (!atEnd() && c >= '0' && c <= '9')
        {
            value = value * 10 + uint32_t(c - '0');
            if (value > largest)
            {
                return false;
            }
            c = next();
        }
    }
    return true;
}

void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}

bool ReadStbInfo(const void* data, size_t size, ImageInfo* info, std::string* error)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!data || !FitsInt(size))
    {
        if (error) *error = "empty or oversized image file";
        return false;
    }
    if (!JpegHuffmanTablesFit(bytes, size))
    {
        if (error) *error = "corrupt JPEG: a Huffman table with more than 256 codes";
        return false;
    }
    if (!PnmHeaderNumbersFit(bytes, size))
    {
        if (error) *error = "corrupt PNM: a size or maximum beyond 65535";
        return false;
    }
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(bytes, int(size), &w, &h, &comp))
    {
        if (error) *error = Reason("unreadable image file: ");
        return false;
    }
    ImageInfo result;
    result.width = w;
    result.height = h;
    result.imageFileFormat = Sniff(bytes, size);
    if (stbi_is_hdr_from_memory(bytes, int(size)))
    {
        result.fileFormat = Format::A32B32G32R32F;
    }
    else if (stbi_is_16_bit_from_memory(bytes, int(size)))
    {
        result.fileFormat = comp <= 2 ? Format::L16 : Format::A16B16G16R16;
    }
    else
    {
        const Format byComponents[] = {Format::L8, Format::A8L8, Format::R8G8B8, Format::A8R8G8B8};
        result.fileFormat = byComponents[(comp >= 1 && comp <= 4) ? comp - 1 : 3];
    }
    result.format = DeviceFormat(result.fileFormat);
    *info = result;
    return true;
}

bool ReadStbImage(const void* data, size_t size, int64_t maxPixels, Image* image, std::string* error)
{
    ImageInfo info;
    if (!ReadStbInfo(data, size, &info, error))
    {
        return false;
    }
    if (int64_t(info.width) * int64_t(info.height) > maxPixels)
    {
        if (error) *error = "image has more pixels than allowed";
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    int w = 0, h = 0, comp = 0;
    if (info.fileFormat == Format::A32B32G32R32F)
    {
        std::unique_ptr<float, StbFree> pixels(stbi_loadf_from_memory(bytes, int(size), &w, &h, &comp, 4));
        if (!pixels || w != info.width || h != info.height)
        {
            if (error) *error = Reason("corrupt HDR image: ");
            return false;
        }
        if (!image->Create(ResourceType::Texture, Format::A32B32G32R32F, w, h, 1, 1, error))
        {
            return false;
        }
        memcpy(image->Bytes().data(), pixels.get(), image->Bytes().size());
        return true;
    }
    if (info.fileFormat == Format::A16B16G16R16 || info.fileFormat == Format::L16)
    {
        // the file's own channels: this stb version widens 16-bit PNM channels
        // with its 8-bit routine, so the result would be half the size asked for
        std::unique_ptr<stbi_us, StbFree> pixels(stbi_load_16_from_memory(bytes, int(size), &w, &h, &comp, 0));
        if (!pixels || w != info.width || h != info.height || comp < 1 || comp > 4)
        {
            if (error) *error = Reason("corrupt image: ");
            return false;
        }
        if (!image->Create(ResourceType::Texture, Format::A16B16G16R16, w, h, 1, 1, error))
        {
            return false;
        }
        // PNM stores samples big-endian and this stb version hands them over
        // unswapped (a test pins this)
        if (info.imageFileFormat == ImageFileFormat::PPM)
        {
            stbi_us* p = pixels.get();
            for (size_t i = 0, n = size_t(w) * size_t(h) * size_t(comp); i < n; i++)
            {
                p[i] = stbi_us((p[i] >> 8) | (p[i] << 8));
            }
        }
        // channel order R, G, B, A in memory is A16B16G16R16's
        const stbi_us* src = pixels.get();
        uint8_t* dst = image->Bytes().data();
        for (size_t i = 0, n = size_t(w) * size_t(h); i < n; i++, src += comp, dst += 8)
        {
            const bool grey = comp <= 2;
            const stbi_us rgba[4] = {src[0], grey ? src[0] : src[1], grey ? src[0] : src[2],
                                     (comp == 2 || comp == 4) ? src[comp - 1] : stbi_us(65535)};
            memcpy(dst, rgba, 8);
        }
        return true;
    }
    std::unique_ptr<stbi_uc, StbFree> pixels(stbi_load_from_memory(bytes, int(size), &w, &h, &comp, 4));
    if (!pixels || w != info.width || h != info.height)
    {
        if (error) *error = Reason("corrupt image: ");
        return false;
    }
    const bool alpha = comp == 2 || comp == 4;
    if (!image->Create(ResourceType::Texture, alpha ? Format::A8R8G8B8 : Format::X8R8G8B8, w, h, 1, 1, error))
    {
        return false;
    }
    const uint8_t* src = pixels.get();
    uint8_t* dst = image->Bytes().data();
    for (size_t i = 0, n = size_t(w) * size_t(h); i < n; i++, src += 4, dst += 4)
    {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
        dst[3] = alpha ? src[3] : 255;
    }
    return true;
}

bool WriteStbImage(const StbPixels& pixels, ImageFileFormat fileFormat, int jpgQuality,
                   std::vector<unsigned char>* out, std::string* error)
{
    out->clear();
    const int w = pixels.width;
    const int h = pixels.height;
    const int comp = pixels.components;
    const size_t count = size_t(w) * size_t(h) * size_t(comp);
    const bool hdr = fileFormat == ImageFileFormat::HDR;
    if (w < 1 || h < 1 || comp < 1 || comp > 4 || (hdr ? pixels.floats.size() : pixels.bytes.size()) < count)
    {
        if (error) *error = "no pixels to write";
        return false;
    }
    int ok = 0;
    switch (fileFormat)
    {
    case ImageFileFormat::PNG:
        ok = stbi_write_png_to_func(AppendBytes, out, w, h, comp, pixels.bytes.data(), w * comp);
        break;
    case ImageFileFormat::JPG:
        ok = stbi_write_jpg_to_func(AppendBytes, out, w, h, comp, pixels.bytes.data(), jpgQuality);
        break;
    case ImageFileFormat::BMP:
        ok = stbi_write_bmp_to_func(AppendBytes, out, w, h, comp, pixels.bytes.data());
        break;
    case ImageFileFormat::TGA:
        ok = stbi_write_tga_to_func(AppendBytes, out, w, h, comp, pixels.bytes.data());
        break;
    case ImageFileFormat::HDR:
        ok = stbi_write_hdr_to_func(AppendBytes, out, w, h, comp, pixels.floats.data());
        break;
    default:
        if (error) *error = "file format not written by this encoder";
        return false;
    }
    if (!ok)
    {
        if (error) *error = "image encoding failed";
        out->clear();
        return false;
    }
    return true;
}
}
}

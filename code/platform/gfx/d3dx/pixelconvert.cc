//------------------------------------------------------------------------------
//  Pixel format conversion.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/pixelconvert.h"

#include "platform/gfx/d3dx/dxtcodec.h"
#include "platform/gfx/d3dx/formatinfo.h"
#include "platform/gfx/d3dx/image.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace platform
{
namespace d3dx
{
namespace
{
uint32_t Load32(const uint8_t* p)
{
    // Little-endian, byte 0 lowest: bytes 0x78 0x56 0x34 0x12 read as 0x12345678.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void Store32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

uint16_t Load16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

void Store16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

float LoadFloat(const uint8_t* p)
{
    float f;
    // memcpy reads the four bytes at any alignment without breaking type aliasing.
    memcpy(&f, p, 4);
    return f;
}

void StoreFloat(uint8_t* p, float f)
{
    memcpy(p, &f, 4);
}

/// Normalised integer of `bits` bits at `shift`.
float Unorm(uint32_t word, int shift, int bits)
{
    // Example for R5G6B5 word 0xF800 at shift 11 with 5 bits: max is 31, the field is 31, red is
    // 1.0.
    const uint32_t max = (1u << bits) - 1;
    return float((word >> shift) & max) / float(max);
}

// Clamps to 0..1 and rounds to nearest: 0.5 at 5 bits gives 0.5 * 31 + 0.5 = 16.
uint32_t ToUnorm(float v, int bits)
{
    const uint32_t max = (1u << bits) - 1;
    if (!(v > 0.0f)) return 0;  // NaN too
    if (v >= 1.0f) return max;
    return uint32_t(v * float(max) + 0.5f);
}

// BT.601 luma weights, used when an L8, A8L8 or L16 target collapses colour to one channel.
float Luminance(const Rgba& c)
{
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

uint8_t ToByte(float v)
{
    return uint8_t(ToUnorm(v, 8));
}
}

// Rebuilds the float bit pattern from the half's fields; normal values move the exponent bias from
// 15 to 127, so 0x3C00 (exponent 15, mantissa 0) becomes exponent 127, which is 1.0.
float HalfToFloat(uint16_t h)
{
    const uint32_t sign = uint32_t(h & 0x8000) << 16;
    const int exponent = (h >> 10) & 31;
    const uint32_t mantissa = h & 0x3ff;
    uint32_t bits;
    if (exponent == 0)
    {
        if (mantissa == 0)
        {
            // Zero exponent and mantissa: a zero that keeps its sign.
            bits = sign;
        }
        else
        {
            // subnormal: scale by hand
            const float f = float(mantissa) / 1024.0f / 16384.0f;
            // The result is mantissa * 2^-24, exact in float; mantissa 1 gives about 5.96e-8.
            return sign ? -f : f;
        }
    }
    else if (exponent == 31)
    {
        // Exponent 31 is infinity when the mantissa is 0 and NaN otherwise; the mantissa moves to
        // the top of the float mantissa.
        bits = sign | 0x7f800000u | (mantissa << 13);
    }
    else
    {
        bits = sign | (uint32_t(exponent - 15 + 127) << 23) | (mantissa << 13);
    }
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

// Rebiases the exponent by -112 and keeps the top 10 mantissa bits, rounding on the first dropped
// bit.
uint16_t FloatToHalf(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, 4);
    const uint16_t sign = uint16_t((bits >> 16) & 0x8000);
    const int exponent = int((bits >> 23) & 0xff);
    uint32_t mantissa = bits & 0x7fffff;
    if (exponent == 255)
    {
        // Infinity stays infinity; a NaN gets a mantissa bit so it does not turn into infinity.
        return uint16_t(sign | 0x7c00 | (mantissa ? 0x200 : 0));
    }
    const int e = exponent - 127 + 15;
    // Magnitudes of 2^16 and above saturate to infinity.
    if (e >= 31)
    {
        return uint16_t(sign | 0x7c00);
    }
    if (e <= 0)
    {
        // Values below 2^-25 are under half the smallest half subnormal and become a signed zero.
        if (e < -10)
        {
            return sign;
        }
        // With the implicit 1 restored, the shift gives subnormal form: 2^-15 has e = 0, shift 14,
        // and 0x800000 >> 14 = 0x200, which as a subnormal is 0x200 * 2^-24 = 2^-15.
        mantissa |= 0x800000;
        const int shift = 14 - e;
        uint32_t half = mantissa >> shift;
        if ((mantissa >> (shift - 1)) & 1)
        {
            half++;
        }
        return uint16_t(sign | half);
    }
    // Example: 1.0f has exponent 127, so e = 15 and mantissa 0 give 15 << 10 = 0x3C00.
    uint32_t half = (uint32_t(e) << 10) | (mantissa >> 13);
    if (mantissa & 0x1000)
    {
        half++;  // round half up; a carry into the exponent is still right
    }
    return uint16_t(sign | half);
}

// Decodes `count` consecutive pixels to float RGBA; compressed or unsized formats return false.
// Channels a format lacks read as 1 (green, blue or alpha of the one- and two-channel formats),
// except A8, whose colour is black.
bool DecodePixels(Format format, const uint8_t* s, int count, Rgba* d)
{
    const int bpp = BytesPerElement(format);
    if (bpp == 0 || IsCompressed(format))
    {
        return false;
    }
    for (int i = 0; i < count; i++, s += bpp, d++)
    {
        Rgba c = {0.0f, 0.0f, 0.0f, 1.0f};
        switch (format)
        {
        case Format::R8G8B8:
            // The 24- and 32-bit RGB formats keep blue first in memory, hence s[2] is red.
            c = {s[2] / 255.0f, s[1] / 255.0f, s[0] / 255.0f, 1.0f};
            break;
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
            c = {s[2] / 255.0f, s[1] / 255.0f, s[0] / 255.0f, format == Format::A8R8G8B8 ? s[3] / 255.0f : 1.0f};
            break;
        case Format::A8B8G8R8:
        case Format::X8B8G8R8:
            c = {s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, format == Format::A8B8G8R8 ? s[3] / 255.0f : 1.0f};
            break;
        case Format::R5G6B5:
        {
            const uint32_t w = Load16(s);
            c = {Unorm(w, 11, 5), Unorm(w, 5, 6), Unorm(w, 0, 5), 1.0f};
            break;
        }
        case Format::X1R5G5B5:
        case Format::A1R5G5B5:
        {
            const uint32_t w = Load16(s);
            c = {Unorm(w, 10, 5), Unorm(w, 5, 5), Unorm(w, 0, 5), format == Format::A1R5G5B5 ? Unorm(w, 15, 1) : 1.0f};
            break;
        }
        case Format::A4R4G4B4:
        case Format::X4R4G4B4:
        {
            const uint32_t w = Load16(s);
            c = {Unorm(w, 8, 4), Unorm(w, 4, 4), Unorm(w, 0, 4), format == Format::A4R4G4B4 ? Unorm(w, 12, 4) : 1.0f};
            break;
        }
        case Format::A8:
            c = {0.0f, 0.0f, 0.0f, s[0] / 255.0f};
            break;
        case Format::L8:
            c = {s[0] / 255.0f, s[0] / 255.0f, s[0] / 255.0f, 1.0f};
            break;
        case Format::A8L8:
            c = {s[0] / 255.0f, s[0] / 255.0f, s[0] / 255.0f, s[1] / 255.0f};
            break;
        case Format::L16:
        {
            const float l = Load16(s) / 65535.0f;
            c = {l, l, l, 1.0f};
            break;
        }
        case Format::A2B10G10R10:
        {
            const uint32_t w = Load32(s);
            c = {Unorm(w, 0, 10), Unorm(w, 10, 10), Unorm(w, 20, 10), Unorm(w, 30, 2)};
            break;
        }
        case Format::A2R10G10B10:
        {
            const uint32_t w = Load32(s);
            c = {Unorm(w, 20, 10), Unorm(w, 10, 10), Unorm(w, 0, 10), Unorm(w, 30, 2)};
            break;
        }
        case Format::G16R16:
            c = {Load16(s) / 65535.0f, Load16(s + 2) / 65535.0f, 1.0f, 1.0f};
            break;
        case Format::A16B16G16R16:
            c = {Load16(s) / 65535.0f, Load16(s + 2) / 65535.0f, Load16(s + 4) / 65535.0f, Load16(s + 6) / 65535.0f};
            break;
        case Format::R16F:
            c = {HalfToFloat(Load16(s)), 1.0f, 1.0f, 1.0f};
            break;
        case Format::G16R16F:
            c = {HalfToFloat(Load16(s)), HalfToFloat(Load16(s + 2)), 1.0f, 1.0f};
            break;
        case Format::A16B16G16R16F:
            c = {HalfToFloat(Load16(s)), HalfToFloat(Load16(s + 2)), HalfToFloat(Load16(s + 4)),
                 HalfToFloat(Load16(s + 6))};
            break;
        case Format::R32F:
            c = {LoadFloat(s), 1.0f, 1.0f, 1.0f};
            break;
        case Format::G32R32F:
            c = {LoadFloat(s), LoadFloat(s + 4), 1.0f, 1.0f};
            break;
        case Format::A32B32G32R32F:
            c = {LoadFloat(s), LoadFloat(s + 4), LoadFloat(s + 8), LoadFloat(s + 12)};
            break;
        // An unhandled format returns false on the first pixel, before anything is written to d.
        default:
            return false;
        }
        *d = c;
    }
    return true;
}

// The inverse of DecodePixels: channels the target lacks are dropped, X formats fill their unused
// bits with ones (255, 1 or 15), and L formats store the Luminance of the colour.
bool EncodePixels(Format format, const Rgba* s, int count, uint8_t* d)
{
    const int bpp = BytesPerElement(format);
    if (bpp == 0 || IsCompressed(format))
    {
        return false;
    }
    for (int i = 0; i < count; i++, s++, d += bpp)
    {
        const Rgba& c = *s;
        switch (format)
        {
        case Format::R8G8B8:
            d[0] = ToByte(c.b);
            d[1] = ToByte(c.g);
            d[2] = ToByte(c.r);
            break;
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
            d[0] = ToByte(c.b);
            d[1] = ToByte(c.g);
            d[2] = ToByte(c.r);
            d[3] = format == Format::A8R8G8B8 ? ToByte(c.a) : 255;
            break;
        case Format::A8B8G8R8:
        case Format::X8B8G8R8:
            d[0] = ToByte(c.r);
            d[1] = ToByte(c.g);
            d[2] = ToByte(c.b);
            d[3] = format == Format::A8B8G8R8 ? ToByte(c.a) : 255;
            break;
        case Format::R5G6B5:
            Store16(d, (ToUnorm(c.r, 5) << 11) | (ToUnorm(c.g, 6) << 5) | ToUnorm(c.b, 5));
            break;
        case Format::X1R5G5B5:
        case Format::A1R5G5B5:
            Store16(d, ((format == Format::A1R5G5B5 ? ToUnorm(c.a, 1) : 1u) << 15) | (ToUnorm(c.r, 5) << 10) |
                           (ToUnorm(c.g, 5) << 5) | ToUnorm(c.b, 5));
            break;
        case Format::A4R4G4B4:
        case Format::X4R4G4B4:
            Store16(d, ((format == Format::A4R4G4B4 ? ToUnorm(c.a, 4) : 15u) << 12) | (ToUnorm(c.r, 4) << 8) |
                           (ToUnorm(c.g, 4) << 4) | ToUnorm(c.b, 4));
            break;
        case Format::A8:
            d[0] = ToByte(c.a);
            break;
        case Format::L8:
            d[0] = ToByte(Luminance(c));
            break;
        case Format::A8L8:
            d[0] = ToByte(Luminance(c));
            d[1] = ToByte(c.a);
            break;
        case Format::L16:
            Store16(d, ToUnorm(Luminance(c), 16));
            break;
        case Format::A2B10G10R10:
            // Alpha has two bits here: ToUnorm(a, 2) gives 0..3 in bits 30 and 31.
            Store32(d, (ToUnorm(c.a, 2) << 30) | (ToUnorm(c.b, 10) << 20) | (ToUnorm(c.g, 10) << 10) |
                           ToUnorm(c.r, 10));
            break;
        case Format::A2R10G10B10:
            Store32(d, (ToUnorm(c.a, 2) << 30) | (ToUnorm(c.r, 10) << 20) | (ToUnorm(c.g, 10) << 10) |
                           ToUnorm(c.b, 10));
            break;
        case Format::G16R16:
            Store16(d, ToUnorm(c.r, 16));
            Store16(d + 2, ToUnorm(c.g, 16));
            break;
        case Format::A16B16G16R16:
            Store16(d, ToUnorm(c.r, 16));
            Store16(d + 2, ToUnorm(c.g, 16));
            Store16(d + 4, ToUnorm(c.b, 16));
            Store16(d + 6, ToUnorm(c.a, 16));
            break;
        case Format::R16F:
            Store16(d, FloatToHalf(c.r));
            break;
        case Format::G16R16F:
            Store16(d, FloatToHalf(c.r));
            Store16(d + 2, FloatToHalf(c.g));
            break;
        case Format::A16B16G16R16F:
            Store16(d, FloatToHalf(c.r));
            Store16(d + 2, FloatToHalf(c.g));
            Store16(d + 4, FloatToHalf(c.b));
            Store16(d + 6, FloatToHalf(c.a));
            break;
        case Format::R32F:
            StoreFloat(d, c.r);
            break;
        case Format::G32R32F:
            StoreFloat(d, c.r);
            StoreFloat(d + 4, c.g);
            break;
        case Format::A32B32G32R32F:
            StoreFloat(d, c.r);
            StoreFloat(d + 4, c.g);
            StoreFloat(d + 8, c.b);
            StoreFloat(d + 12, c.a);
            break;
        default:
            return false;
        }
    }
    return true;
}

// Formats whose channels hold at most 8 bits, DXT included, so a trip through 8-bit RGBA loses
// nothing they can store.
bool FitsRgba8(Format format)
{
    switch (format)
    {
    case Format::R8G8B8:
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::A8B8G8R8:
    case Format::X8B8G8R8:
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::X4R4G4B4:
    case Format::A8:
    case Format::L8:
    case Format::A8L8:
    case Format::DXT1:
    case Format::DXT2:
    case Format::DXT3:
    case Format::DXT4:
    case Format::DXT5:
        return true;
    default:
        return false;
    }
}

// Writes RGBA bytes in that order, four per pixel, for width * height pixels.
bool SurfaceToRgba8(Format format, const uint8_t* src, int width, int height, uint8_t* rgba)
{
    if (IsCompressed(format))
    {
        DecodeDxtSurface(format, src, width, height, rgba);
        return true;
    }
    const size_t count = size_t(width) * size_t(height);
    // The common 32-bit formats are swizzled byte by byte without a float round trip.
    if (format == Format::A8R8G8B8 || format == Format::X8R8G8B8)
    {
        const bool opaque = format == Format::X8R8G8B8;
        for (size_t i = 0; i < count; i++, src += 4, rgba += 4)
        {
            rgba[0] = src[2];
            rgba[1] = src[1];
            rgba[2] = src[0];
            rgba[3] = opaque ? 255 : src[3];
        }
        return true;
    }
    // Other formats decode one row at a time, RowPitch bytes apart, through one reused Rgba row.
    std::vector<Rgba> row(static_cast<size_t>(width));
    const size_t pitch = RowPitch(format, width);
    for (int y = 0; y < height; y++)
    {
        // Fails for formats DecodePixels cannot read; rows before it are already written.
        if (!DecodePixels(format, src + pitch * size_t(y), width, row.data()))
        {
            return false;
        }
        for (int x = 0; x < width; x++, rgba += 4)
        {
            rgba[0] = ToByte(row[size_t(x)].r);
            rgba[1] = ToByte(row[size_t(x)].g);
            rgba[2] = ToByte(row[size_t(x)].b);
            rgba[3] = ToByte(row[size_t(x)].a);
        }
    }
    return true;
}

bool Rgba8ToSurface(Format format, const uint8_t* rgba, int width, int height, uint8_t* dst)
{
    if (IsCompressed(format))
    {
        EncodeDxtSurface(format, rgba, width, height, dst);
        return true;
    }
    const size_t count = size_t(width) * size_t(height);
    if (format == Format::A8R8G8B8 || format == Format::X8R8G8B8)
    {
        const bool opaque = format == Format::X8R8G8B8;
        for (size_t i = 0; i < count; i++, dst += 4, rgba += 4)
        {
            dst[0] = rgba[2];
            dst[1] = rgba[1];
            dst[2] = rgba[0];
            dst[3] = opaque ? 255 : rgba[3];
        }
        return true;
    }
    // Unknown formats are refused before any row is encoded.
    if (!IsKnownFormat(format))
    {
        return false;
    }
    std::vector<Rgba> row(static_cast<size_t>(width));
    const size_t pitch = RowPitch(format, width);
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++, rgba += 4)
        {
            row[size_t(x)] = {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
        }
        EncodePixels(format, row.data(), width, dst + pitch * size_t(y));
    }
    return true;
}

bool SurfaceToFloat(Format format, const uint8_t* src, int width, int height, Rgba* dst)
{
    if (IsCompressed(format))
    {
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        DecodeDxtSurface(format, src, width, height, rgba.data());
        for (size_t i = 0; i < size_t(width) * size_t(height); i++)
        {
            dst[i] = {rgba[i * 4] / 255.0f, rgba[i * 4 + 1] / 255.0f, rgba[i * 4 + 2] / 255.0f,
                      rgba[i * 4 + 3] / 255.0f};
        }
        return true;
    }
    // Uncompressed surfaces are read as width * height consecutive pixels with no row padding.
    return DecodePixels(format, src, width * height, dst);
}

bool FloatToSurface(Format format, const Rgba* src, int width, int height, uint8_t* dst)
{
    if (IsCompressed(format))
    {
        // DXT encoding works from bytes, so floats are clamped and rounded to 8 bits first.
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < size_t(width) * size_t(height); i++)
        {
            rgba[i * 4] = ToByte(src[i].r);
            rgba[i * 4 + 1] = ToByte(src[i].g);
            rgba[i * 4 + 2] = ToByte(src[i].b);
            rgba[i * 4 + 3] = ToByte(src[i].a);
        }
        EncodeDxtSurface(format, rgba.data(), width, height, dst);
        return true;
    }
    return EncodePixels(format, src, width * height, dst);
}

// dst takes the source's type, size and level count in the new format; each face, level and volume
// slice is converted on its own.
bool ConvertImage(const Image& src, Format format, Image* dst, std::string* error)
{
    if (!IsKnownFormat(src.GetFormat()))
    {
        if (error) *error = "source image has no known format";
        return false;
    }
    if (!dst->Create(src.Type(), format, src.Width(), src.Height(), src.Depth(), src.MipLevels(), error))
    {
        return false;
    }
    if (format == src.GetFormat())
    {
        // Same format: a plain byte copy with no decoding.
        dst->Bytes() = src.Bytes();
        return true;
    }
    // When both formats fit 8 bits per channel the byte path keeps all they hold; otherwise floats
    // carry the wider or float channels.
    const bool bytePath = FitsRgba8(src.GetFormat()) && FitsRgba8(format);
    // These buffers are reused for every face, level and slice, resized to each level's texel
    // count.
    std::vector<uint8_t> rgba;
    std::vector<Rgba> floats;
    for (int face = 0; face < src.Faces(); face++)
    {
        for (int level = 0; level < src.MipLevels(); level++)
        {
            const int w = src.LevelWidth(level);
            const int h = src.LevelHeight(level);
            const size_t count = size_t(w) * size_t(h);
            for (int slice = 0; slice < src.LevelDepth(level); slice++)
            {
                const uint8_t* in = src.Level(face, level) + src.SliceSize(level) * size_t(slice);
                uint8_t* out = dst->Level(face, level) + dst->SliceSize(level) * size_t(slice);
                if (bytePath)
                {
                    rgba.resize(count * 4);
                    SurfaceToRgba8(src.GetFormat(), in, w, h, rgba.data());
                    Rgba8ToSurface(format, rgba.data(), w, h, out);
                }
                else
                {
                    floats.resize(count);
                    SurfaceToFloat(src.GetFormat(), in, w, h, floats.data());
                    FloatToSurface(format, floats.data(), w, h, out);
                }
            }
        }
    }
    return true;
}
}
}

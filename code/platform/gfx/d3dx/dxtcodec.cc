//------------------------------------------------------------------------------
//  DXT block decoding, and encoding through stb_dxt.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/dxtcodec.h"

#include "platform/gfx/d3dx/formatinfo.h"

#include <algorithm>
#include <cstring>

// stb_dxt is compiled here once; it is private to this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_DXT_STATIC
#define STB_DXT_IMPLEMENTATION
#include <stb/stb_dxt.h>
#pragma GCC diagnostic pop

namespace platform
{
namespace d3dx
{
namespace
{
// Reads a little-endian 16-bit value, the byte order of DXT end points, whatever the host's byte
// order.
uint16_t Read16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

// Widens the 5- and 6-bit channels to 8 bits by repeating their top bits in the low bits, so 0
// stays 0 and the maximum becomes 255: r = 31 gives 248 | 7 = 255, and r = 16 gives 128 | 4 = 132.
void Expand565(uint16_t c, uint8_t* rgb)
{
    const int r = (c >> 11) & 31;
    const int g = (c >> 5) & 63;
    const int b = c & 31;
    rgb[0] = uint8_t((r << 3) | (r >> 2));
    rgb[1] = uint8_t((g << 2) | (g >> 4));
    rgb[2] = uint8_t((b << 3) | (b >> 2));
}

/// The colour half of a block: 8 bytes of two 565 end points and 2-bit
/// indices. `allowTransparent` enables DXT1's three-colour mode, picked by
/// the first end point not being greater than the second.
void DecodeColorBlock(const uint8_t* block, bool allowTransparent, uint8_t* rgba)
{
    const uint16_t c0 = Read16(block);
    const uint16_t c1 = Read16(block + 2);
    uint8_t palette[4][4];
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    palette[0][3] = palette[1][3] = 255;
    // DXT3 and DXT5 colour halves always use four colours, so the c0 <= c1 test only matters when
    // allowTransparent is set.
    if (c0 > c1 || !allowTransparent)
    {
        for (int ch = 0; ch < 3; ch++)
        {
            // The two inner colours sit one and two thirds of the way between the end points,
            // rounded: with red 255 and 0, palette 2 gets (510 + 1) / 3 = 170 and palette 3 gets
            // (255 + 1) / 3 = 85.
            palette[2][ch] = uint8_t((2 * palette[0][ch] + palette[1][ch] + 1) / 3);
            palette[3][ch] = uint8_t((palette[0][ch] + 2 * palette[1][ch] + 1) / 3);
        }
        palette[2][3] = palette[3][3] = 255;
    }
    else
    {
        for (int ch = 0; ch < 3; ch++)
        {
            // In three-colour mode index 2 is the plain average and index 3 is transparent black,
            // which is the only way DXT1 carries alpha.
            palette[2][ch] = uint8_t((palette[0][ch] + palette[1][ch]) / 2);
            palette[3][ch] = 0;
        }
        palette[2][3] = 255;
        palette[3][3] = 0;
    }
    for (int row = 0; row < 4; row++)
    {
        // Byte 4 + row holds that row's four 2-bit indices, with the leftmost pixel in the lowest
        // two bits.
        const uint8_t bits = block[4 + row];
        for (int col = 0; col < 4; col++)
        {
            const int index = (bits >> (2 * col)) & 3;
            memcpy(rgba + (row * 4 + col) * 4, palette[index], 4);
        }
    }
}

/// DXT3 alpha: 4 bits per pixel, row by row, low nibble first.
void DecodeExplicitAlpha(const uint8_t* block, uint8_t* rgba)
{
    for (int i = 0; i < 16; i++)
    {
        // Pixel i's nibble is in byte i / 2, and the even pixel takes the low half.
        const int nibble = (block[i / 2] >> ((i & 1) * 4)) & 15;
        // Multiplying by 17 spreads 0..15 exactly over 0..255, since 15 * 17 = 255.
        rgba[i * 4 + 3] = uint8_t(nibble * 17);
    }
}

/// DXT5 alpha: two 8-bit end points and 3-bit indices; eight interpolated
/// levels when the first end point is greater, else six plus 0 and 255.
void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t* rgba)
{
    const int a0 = block[0];
    const int a1 = block[1];
    int levels[8];
    levels[0] = a0;
    levels[1] = a1;
    if (a0 > a1)
    {
        for (int i = 1; i < 7; i++)
        {
            // Levels 2..7 step from a0 towards a1 in sevenths, rounded: a0 = 255 and a1 = 0 give
            // level 2 = (1530 + 3) / 7 = 219.
            levels[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
        }
    }
    else
    {
        for (int i = 1; i < 5; i++)
        {
            levels[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
        }
        levels[6] = 0;
        levels[7] = 255;
    }
    // The 16 indices fill 48 bits in bytes 2..7, gathered little-endian into one integer so that
    // pixel i sits in bits 3i..3i+2.
    uint64_t bits = 0;
    for (int i = 0; i < 6; i++)
    {
        bits |= uint64_t(block[2 + i]) << (8 * i);
    }
    for (int i = 0; i < 16; i++)
    {
        rgba[i * 4 + 3] = uint8_t(levels[(bits >> (3 * i)) & 7]);
    }
}

void EncodeExplicitAlpha(const uint8_t* rgba, uint8_t* block)
{
    memset(block, 0, 8);
    for (int i = 0; i < 16; i++)
    {
        // Rounds alpha to the nearest of 16 steps: 128 gives (1920 + 127) / 255 = 8.
        const int nibble = (rgba[i * 4 + 3] * 15 + 127) / 255;
        block[i / 2] = uint8_t(block[i / 2] | (nibble << ((i & 1) * 4)));
    }
}
}

void DecodeDxtBlock(Format format, const uint8_t* block, uint8_t* rgba)
{
    switch (format)
    {
    case Format::DXT1:
        DecodeColorBlock(block, true, rgba);
        break;
    case Format::DXT2:
    case Format::DXT3:
        // DXT2 to DXT5 blocks are 16 bytes, with the alpha half first and the colour half at
        // offset 8.
        DecodeColorBlock(block + 8, false, rgba);
        DecodeExplicitAlpha(block, rgba);
        break;
    case Format::DXT4:
    case Format::DXT5:
        DecodeColorBlock(block + 8, false, rgba);
        DecodeInterpolatedAlpha(block, rgba);
        break;
    default:
        // Any other format decodes as 16 transparent black pixels.
        memset(rgba, 0, 64);
        break;
    }
}

void EncodeDxtBlock(Format format, const uint8_t* rgba, uint8_t* block)
{
    const uint8_t* pixels = rgba;
    switch (format)
    {
    case Format::DXT1:
        // stb_dxt's third argument says whether to write a DXT5 alpha block ahead of the colour; 0
        // gives the 8-byte colour block alone.
        stb_compress_dxt_block(block, pixels, 0, STB_DXT_HIGHQUAL);
        break;
    case Format::DXT2:
    case Format::DXT3:
        EncodeExplicitAlpha(pixels, block);
        // This file writes the explicit alpha itself, so stb_dxt only produces the colour half at
        // offset 8.
        stb_compress_dxt_block(block + 8, pixels, 0, STB_DXT_HIGHQUAL);
        break;
    case Format::DXT4:
    case Format::DXT5:
        stb_compress_dxt_block(block, pixels, 1, STB_DXT_HIGHQUAL);
        break;
    default:
        // Any other format gets one zeroed element of that format's size.
        memset(block, 0, size_t(BytesPerElement(format)));
        break;
    }
}

bool DecodeDxtSurface(Format format, const uint8_t* blocks, int width, int height, uint8_t* rgba)
{
    if (!IsCompressed(format))
    {
        return false;
    }
    const int blockBytes = BytesPerElement(format);
    // Rounds up to whole blocks: a 6 x 5 surface has 2 x 2 blocks.
    const int blocksX = (width + 3) / 4;
    const int blocksY = (height + 3) / 4;
    uint8_t pixels[64];
    for (int by = 0; by < blocksY; by++)
    {
        for (int bx = 0; bx < blocksX; bx++)
        {
            DecodeDxtBlock(format, blocks + (size_t(by) * size_t(blocksX) + size_t(bx)) * size_t(blockBytes), pixels);
            // Edge blocks copy only the rows and columns inside the surface; at width 6, the
            // second block column copies 6 - 4 = 2 pixels per row.
            const int rows = std::min(4, height - by * 4);
            const int cols = std::min(4, width - bx * 4);
            for (int y = 0; y < rows; y++)
            {
                // The destination is pixel row by * 4 + y and column bx * 4, at 4 bytes per pixel.
                uint8_t* dst = rgba + ((size_t(by) * 4 + size_t(y)) * size_t(width) + size_t(bx) * 4) * 4;
                memcpy(dst, pixels + y * 16, size_t(cols) * 4);
            }
        }
    }
    return true;
}

void EncodeDxtSurface(Format format, const uint8_t* rgba, int width, int height, uint8_t* blocks)
{
    const int blockBytes = BytesPerElement(format);
    const int blocksX = (width + 3) / 4;
    const int blocksY = (height + 3) / 4;
    uint8_t pixels[64];
    for (int by = 0; by < blocksY; by++)
    {
        for (int bx = 0; bx < blocksX; bx++)
        {
            for (int y = 0; y < 4; y++)
            {
                // Clamping repeats the last row and column into the padding: at width 6, pixels 6
                // and 7 of the second block column read column 5.
                const int sy = std::min(by * 4 + y, height - 1);
                for (int x = 0; x < 4; x++)
                {
                    const int sx = std::min(bx * 4 + x, width - 1);
                    memcpy(pixels + (y * 4 + x) * 4, rgba + (size_t(sy) * size_t(width) + size_t(sx)) * 4, 4);
                }
            }
            EncodeDxtBlock(format, pixels,
                           blocks + (size_t(by) * size_t(blocksX) + size_t(bx)) * size_t(blockBytes));
        }
    }
}
}
}

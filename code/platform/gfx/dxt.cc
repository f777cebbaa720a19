/*
 * Decodes block-compressed images on the CPU into four bytes per pixel in B, G, R, A order.
 * DecodeDXT walks the image in 4x4 blocks, 8 bytes each for DXT1 and 16 for the other formats.
 * Each block's colour half goes through DecodeColors, which builds a four-entry palette from two
 * 565 endpoints. For DXT2-5, DecodeExplicitAlpha or DecodeInterpolatedAlpha then overwrites the
 * alpha channel from the block's first 8 bytes. Texels of edge blocks that fall outside width x
 * height are dropped.
 */
#include "platform/gfx/dxt.h"

namespace platform
{
namespace gfx
{
namespace
{
void Expand565(uint16_t c, uint8_t rgb[3])
{
    uint32_t r = (c >> 11) & 31;
    uint32_t g = (c >> 5) & 63;
    uint32_t b = c & 31;
    // Widens each field to 8 bits by copying its top bits into the low bits, so 31 gives 255 and 0
    // gives 0; for example r = 16 gives 128 | 4 = 132.
    rgb[0] = uint8_t((r << 3) | (r >> 2));
    rgb[1] = uint8_t((g << 2) | (g >> 4));
    rgb[2] = uint8_t((b << 3) | (b >> 2));
}

/// The 16 colours of a colour block as B, G, R, A; alpha 0 only for the
/// transparent entry of a three-colour DXT1 block.
void DecodeColors(const uint8_t* block, bool dxt1, uint8_t out[16][4])
{
    uint16_t c0 = uint16_t(block[0] | (block[1] << 8));
    uint16_t c1 = uint16_t(block[2] | (block[3] << 8));
    uint8_t palette[4][4];
    uint8_t a[3];
    uint8_t b[3];
    Expand565(c0, a);
    Expand565(c1, b);
    for (int k = 0; k < 3; ++k)
    {
        palette[0][k] = a[k];
        palette[1][k] = b[k];
    }
    palette[0][3] = palette[1][3] = 255;
    // DXT2-5 colour blocks always use four opaque colours. A DXT1 block does so only when c0 > c1
    // as raw 16-bit numbers; otherwise it gets the midpoint plus a transparent black entry.
    if (c0 > c1 || !dxt1)
    {
        for (int k = 0; k < 3; ++k)
        {
            palette[2][k] = uint8_t((2 * a[k] + b[k]) / 3);
            palette[3][k] = uint8_t((a[k] + 2 * b[k]) / 3);
        }
        palette[2][3] = palette[3][3] = 255;
    }
    else
    {
        for (int k = 0; k < 3; ++k)
        {
            palette[2][k] = uint8_t((a[k] + b[k]) / 2);
            palette[3][k] = 0;
        }
        palette[2][3] = 255;
        palette[3][3] = 0;
    }
    // Two bits per texel, with texel 0 in the lowest bits, row by row within the block.
    uint32_t bits = uint32_t(block[4]) | (uint32_t(block[5]) << 8) | (uint32_t(block[6]) << 16) |
                    (uint32_t(block[7]) << 24);
    for (int i = 0; i < 16; ++i)
    {
        const uint8_t* p = palette[(bits >> (2 * i)) & 3];
        // The palette holds R, G, B as Expand565 wrote them, so the channels are swapped here into
        // B, G, R order.
        out[i][0] = p[2];
        out[i][1] = p[1];
        out[i][2] = p[0];
        out[i][3] = p[3];
    }
}

void DecodeExplicitAlpha(const uint8_t* block, uint8_t out[16][4])
{
    for (int i = 0; i < 16; ++i)
    {
        // Even texels take the low nibble and odd texels the high one; multiplying by 17 maps
        // 0..15 onto 0..255, so 15 gives 255.
        uint8_t nibble = uint8_t((block[i / 2] >> ((i & 1) * 4)) & 15);
        out[i][3] = uint8_t(nibble * 17);
    }
}

void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t out[16][4])
{
    uint32_t a0 = block[0];
    uint32_t a1 = block[1];
    uint8_t palette[8];
    palette[0] = uint8_t(a0);
    palette[1] = uint8_t(a1);
    // With a0 > a1 there are six interpolated steps; for a0 = 200 and a1 = 60, entry 2 is (6*200 +
    // 60)/7 = 180. Otherwise there are four steps plus fixed entries 0 and 255.
    if (a0 > a1)
    {
        for (uint32_t i = 1; i < 7; ++i)
        {
            palette[i + 1] = uint8_t(((7 - i) * a0 + i * a1) / 7);
        }
    }
    else
    {
        for (uint32_t i = 1; i < 5; ++i)
        {
            palette[i + 1] = uint8_t(((5 - i) * a0 + i * a1) / 5);
        }
        palette[6] = 0;
        palette[7] = 255;
    }
    // Sixteen 3-bit indices fill 48 bits, so a 64-bit accumulator is needed.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
    {
        bits |= uint64_t(block[2 + i]) << (8 * i);
    }
    for (int i = 0; i < 16; ++i)
    {
        out[i][3] = palette[(bits >> (3 * i)) & 7];
    }
}
}

bool DecodeDXT(Format format, const uint8_t* blocks, unsigned width, unsigned height, uint8_t* out)
{
    if (!IsCompressed(format))
    {
        return false;
    }
    const bool dxt1 = format == Format::DXT1;
    const size_t blockBytes = dxt1 ? 8 : 16;
    // Rounds up to whole blocks: a width of 5 needs 2 block columns.
    const unsigned bw = (width + 3) / 4;
    const unsigned bh = (height + 3) / 4;
    for (unsigned by = 0; by < bh; ++by)
    {
        for (unsigned bx = 0; bx < bw; ++bx)
        {
            const uint8_t* block = blocks + (size_t(by) * bw + bx) * blockBytes;
            uint8_t texels[16][4];
            if (dxt1)
            {
                DecodeColors(block, true, texels);
            }
            else
            {
                // In 16-byte blocks the alpha data comes first and the colour block second.
                DecodeColors(block + 8, false, texels);
                if (format == Format::DXT2 || format == Format::DXT3)
                {
                    DecodeExplicitAlpha(block, texels);
                }
                else
                {
                    DecodeInterpolatedAlpha(block, texels);
                }
            }
            for (unsigned i = 0; i < 16; ++i)
            {
                unsigned x = bx * 4 + (i & 3);
                unsigned y = by * 4 + (i >> 2);
                // Skips the padding texels of partial blocks on the right and bottom edges.
                if (x < width && y < height)
                {
                    uint8_t* p = out + (size_t(y) * width + x) * 4;
                    p[0] = texels[i][0];
                    p[1] = texels[i][1];
                    p[2] = texels[i][2];
                    p[3] = texels[i][3];
                }
            }
        }
    }
    return true;
}
}
}
